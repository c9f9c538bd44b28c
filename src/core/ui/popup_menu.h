#pragma once

#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <functional>

class QKeyEvent;

namespace nexor::ui {

// A control's context menu whose item shortcuts the window serves itself: on a key press
// the focused control's own menu is searched first, then the menus of the controls that
// contain it, up to the window's; the first enabled item with the key runs and the key goes
// no further. Disabled items never react. Two enabled items with one key are no conflict:
// the nearer one wins, and within one menu the first.
class PopupMenu : public QMenu {
    Q_OBJECT
public:
    // Attaches itself as owner's context menu (owner may be null: a menu to attach later).
    explicit PopupMenu(QWidget *owner);

    QWidget *owner() const { return m_owner; }

    // An item whose handler runs through the guard of the owner's window.
    QAction *addItem(const QString &objectName, const QString &caption, const QKeySequence &shortcut,
                     std::function<void()> handler);

    // Makes menu the context menu of control, in place of any before (null detaches).
    static void attach(QWidget *control, PopupMenu *menu);
    // The menu attached to a control, or null.
    static PopupMenu *of(const QWidget *control);

    // Runs the first enabled item of this menu (submenus included) bound to the key; true
    // when one ran.
    bool dispatchShortcut(const QKeyEvent *event);
    // Serves a key pressed in window with the focus on focused (or on the window itself):
    // the menus of focused and its parents up to the window's. True when an item ran.
    static bool dispatchShortcut(QWidget *focused, QWidget *window, const QKeyEvent *event);

    static QKeySequence keyOf(const QKeyEvent *event);

private:
    QPointer<QWidget> m_owner;
};

} // namespace nexor::ui
