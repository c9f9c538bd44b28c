#pragma once

#include <QString>
#include <QVariant>
#include <Qt>
#include <functional>

namespace nexor::ui {

// A grid column as the caller describes it: the field it shows and how. Every member has a
// default, so a designated initializer names only what differs.
struct GridColumn {
    QString fieldName = {};
    QString caption = {};  // the field name when empty
    Qt::Alignment headerAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    Qt::Alignment alignment = {};  // when empty, by the field's type: numbers to the right
    int width = 0;                 // pixels; 0 leaves the grid's default
    bool visible = true;
    QString displayFormat = {};  // for numbers, see formatFloat()
    // The text of a non-null value; when set, it is used instead of the display format.
    std::function<QString(const QVariant &value)> formatter = {};
    // A tick box in place of the text, centred: ticked when the field's text is checkedText.
    bool checkBox = false;
    QString checkedText = QStringLiteral("1");
    QString uncheckedText = QStringLiteral("0");
    // The user may change the value in the grid, also when the grid as a whole only shows. A
    // click on an editable tick box (or the space bar on it) writes checkedText or
    // uncheckedText and posts the row at once.
    bool editable = false;
};

} // namespace nexor::ui
