/*
 * Keeps each control's menu in a dynamic property, shows it on a context-menu request, and serves
 * item shortcuts by hand. Key combinations are normalised, then searched menu by menu from the
 * focused control up to the window, and the first enabled match is triggered.
 */
#include "core/ui/popup_menu.h"

#include "core/ui/event_guard.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>

namespace nexor::ui {

namespace {

// MenuProperty holds the attached menu; MenuShownProperty marks that the context-menu connection
// already exists, so attaching again adds no second connection.
constexpr char MenuProperty[] = "nexorPopupMenu";
constexpr char MenuShownProperty[] = "nexorPopupMenuShown";

// Enter on the keypad and Return are one key for the menus.
QKeyCombination normalised(QKeyCombination key) {
    // For example, keypad Ctrl+Enter becomes Ctrl+Return with no keypad modifier, and so matches
    // an item bound to Ctrl+Return.
    Qt::Key code = key.key() == Qt::Key_Enter ? Qt::Key_Return : key.key();
    return QKeyCombination(key.keyboardModifiers() & ~Qt::KeypadModifier, code);
}

bool matches(const QAction *action, QKeyCombination key) {
    for (const QKeySequence &sequence : action->shortcuts())
        if (sequence.count() == 1 && normalised(sequence[0]) == key) return true;
    return false;
}

QAction *findEnabled(const QMenu *menu, QKeyCombination key) {
    for (QAction *action : menu->actions()) {
        // A disabled submenu hides all of its items; enabled submenus are searched depth-first in
        // menu order.
        if (!action->isEnabled() || action->isSeparator()) continue;
        if (const QMenu *sub = action->menu()) {
            if (QAction *found = findEnabled(sub, key)) return found;
            continue;
        }
        if (matches(action, key)) return action;
    }
    return nullptr;
}

} // namespace

PopupMenu::PopupMenu(QWidget *owner) : QMenu(owner), m_owner(owner) { attach(owner, this); }

void PopupMenu::attach(QWidget *control, PopupMenu *menu) {
    if (!control) return;
    control->setProperty(MenuProperty, QVariant::fromValue<QObject *>(menu));
    // An owner already set is kept, so handlers still run through the guard of the window the menu
    // was built for.
    if (menu && !menu->m_owner) menu->m_owner = control;
    if (!menu || control->property(MenuShownProperty).toBool()) return;
    control->setProperty(MenuShownProperty, true);
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    // The slot looks the menu up when the request comes, so replacing or detaching the menu needs
    // no new connection.
    QObject::connect(control, &QWidget::customContextMenuRequested, control, [control](const QPoint &at) {
        PopupMenu *attached = PopupMenu::of(control);
        if (!attached) return;
        // A scroll area (a grid) reports the point in its viewport's coordinates.
        const auto *area = qobject_cast<QAbstractScrollArea *>(control);
        attached->popup(area ? area->viewport()->mapToGlobal(at) : control->mapToGlobal(at));
    });
}

QAction *PopupMenu::addItem(const QString &objectName, const QString &caption, const QKeySequence &shortcut,
                            std::function<void()> handler) {
    auto *action = new QAction(caption, this);
    action->setObjectName(objectName);
    action->setShortcut(shortcut);
    // Shown in the menu, served by the window: Qt's own dispatch would fire neither of two
    // enabled items with one key.
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setShortcutVisibleInContextMenu(true);
    addAction(action);
    if (handler)
        connect(action, &QAction::triggered, this, [this, handler = std::move(handler)] {
            // The owner, else the parent widget, else the menu itself decides which window's guard
            // runs the handler.
            QWidget *context = m_owner ? m_owner.data() : parentWidget();
            runGuarded(context ? context : this, handler);
        });
    return action;
}

PopupMenu *PopupMenu::of(const QWidget *control) {
    if (!control) return nullptr;
    return qobject_cast<PopupMenu *>(control->property(MenuProperty).value<QObject *>());
}

QKeySequence PopupMenu::keyOf(const QKeyEvent *event) {
    return QKeySequence(normalised(event->keyCombination()));
}

bool PopupMenu::dispatchShortcut(const QKeyEvent *event) {
    const QKeyCombination key = normalised(event->keyCombination());
    // Unknown or empty keys never match.
    if (key.key() == Qt::Key_unknown || key.key() == 0) return false;
    QAction *action = findEnabled(this, key);
    if (!action) return false;
    action->trigger();
    return true;
}

bool PopupMenu::dispatchShortcut(QWidget *focused, QWidget *window, const QKeyEvent *event) {
    for (QWidget *control = focused ? focused : window; control; control = control->parentWidget()) {
        PopupMenu *menu = PopupMenu::of(control);
        if (menu && menu->dispatchShortcut(event)) return true;
        // The walk stops at the window, so the menus of widgets outside it are never searched.
        if (control == window) break;
    }
    return false;
}

} // namespace nexor::ui
