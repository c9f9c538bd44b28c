/*
 * Sets a control's background colour in its palette for one of three looks and records the look as
 * a dynamic property, so that controlLook reads back what setControlLook last set without
 * comparing colours.
 */
#include "core/ui/control_look.h"

#include <QColor>
#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace nexor::ui {

namespace {

constexpr char LookProperty[] = "nexorControlLook";

QColor colourOf(ControlLook look) {
    switch (look) {
    case ControlLook::Window:
        return QColor(0xFF, 0xFF, 0xFF);
    case ControlLook::Menu:
        return QColor(0xF0, 0xF0, 0xF0);
    case ControlLook::ButtonFace:
        return QColor(0xE1, 0xE1, 0xE1);
    }
    return {};
}

} // namespace

void setControlLook(QWidget *control, ControlLook look) {
    if (!control) return;
    const QColor colour = colourOf(look);
    QPalette palette = control->palette();
    // The same colour in every group, so that enabling or disabling keeps the look.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, colour);
        palette.setColor(group, QPalette::Button, colour);
    }
    control->setPalette(palette);
    // The stored int is what controlLook reads back; a control never set has no property and reads
    // as Window.
    control->setProperty(LookProperty, int(look));
}

ControlLook controlLook(const QWidget *control) {
    const QVariant stored = control ? control->property(LookProperty) : QVariant();
    return stored.isValid() ? ControlLook(stored.toInt()) : ControlLook::Window;
}

} // namespace nexor::ui
