/*
 * Builds a fixed-size, auto-raise, text-only tool button that never takes focus, and can extend
 * its tooltip with the key that does the same job.
 */
#include "core/ui/flat_tool_button.h"

namespace nexor::ui {

FlatToolButton::FlatToolButton(const QString &objectName, const QString &caption, const QString &hint,
                               QWidget *parent, int width, int height)
    : QToolButton(parent), m_hint(hint) {
    setObjectName(objectName);
    setText(caption);
    setToolTip(hint);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(width, height);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    QPalette navy = palette();
    // Navy is set for the active and inactive groups alike, so the caption keeps its colour when
    // the window loses focus.
    navy.setColor(QPalette::Active, QPalette::ButtonText, QColor(0x00, 0x00, 0x80));
    navy.setColor(QPalette::Inactive, QPalette::ButtonText, QColor(0x00, 0x00, 0x80));
    setPalette(navy);
}

void FlatToolButton::setShortcutHint(const QKeySequence &key) {
    // An empty key gives back the plain hint; Ctrl+Return with the hint "Save" gives "Save
    // (Ctrl+Enter)".
    setToolTip(key.isEmpty() ? m_hint : m_hint + QStringLiteral(" (") + shortcutText(key) + u')');
}

QString shortcutText(const QKeySequence &key) {
    // The portable names, the same whatever the language of Qt's own texts.
    return key.toString(QKeySequence::PortableText).replace(QStringLiteral("Return"), QStringLiteral("Enter"));
}

} // namespace nexor::ui
