#pragma once

#include <QToolButton>

namespace nexor::ui {

// A flat tool-bar button with a bold navy caption; its hint is the tooltip.
class FlatToolButton : public QToolButton {
    Q_OBJECT
public:
    FlatToolButton(const QString &objectName, const QString &caption, const QString &hint, QWidget *parent,
                   int width = 67, int height = 26);
};

} // namespace nexor::ui
