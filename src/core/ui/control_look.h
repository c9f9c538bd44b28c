#pragma once

class QWidget;

namespace nexor::ui {

// The background a control shows, set apart from whether it is enabled: the window colour
// of an editable control, the menu colour of one that is not, or the button face.
enum class ControlLook { Window, Menu, ButtonFace };

void setControlLook(QWidget *control, ControlLook look);
// The look last set on the control; Window when none was.
ControlLook controlLook(const QWidget *control);

} // namespace nexor::ui
