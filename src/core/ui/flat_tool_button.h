#pragma once

#include <QKeySequence>
#include <QToolButton>

namespace nexor::ui {

// A flat tool-bar button with a bold navy caption; its hint is the tooltip.
class FlatToolButton : public QToolButton {
    Q_OBJECT
public:
    FlatToolButton(const QString &objectName, const QString &caption, const QString &hint, QWidget *parent,
                   int width = 67, int height = 26);

    // The hint then names the key that does the same: "Cria um novo registro (Ins)".
    void setShortcutHint(const QKeySequence &key);

private:
    QString m_hint;
};

// A key as a clerk reads it beside a menu item or in a hint: "Ctrl+Del", "Alt+Enter".
QString shortcutText(const QKeySequence &key);

} // namespace nexor::ui
