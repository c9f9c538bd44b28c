/*
 * Builds a group of radio buttons from captions and binds the checked one to a field through a
 * value list. Each button carries its list index as its QButtonGroup id, so itemIndex, valueOf and
 * check all work in indices; a click only marks the group modified, and updateRecord writes the
 * value later. The group filters each button's focus and key events so the buttons act as one
 * control.
 */
#include "core/ui/db_radio_group.h"

#include "core/db/field.h"
#include "core/ui/field_link.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QRadioButton>

namespace nexor::ui {

DbRadioGroup::DbRadioGroup(QWidget *parent)
    : QGroupBox(parent),
      DataBound(this, [this] { showField(); }, [this] { updateRecord(); }),
      m_group(new QButtonGroup(this)),
      m_layout(new QGridLayout(this)) {
    connect(m_group, &QButtonGroup::idClicked, this, [this] { m_modified = true; });
}

void DbRadioGroup::setItems(const QStringList &captions) {
    m_captions = captions;
    rebuild();
}

void DbRadioGroup::setValues(const QStringList &values) {
    m_values = values;
    showField();
}

void DbRadioGroup::setColumns(int columns) {
    // Fewer than one column is taken as one.
    m_columns = std::max(1, columns);
    rebuild();
}

int DbRadioGroup::itemIndex() const { return m_group->checkedId(); }

QRadioButton *DbRadioGroup::button(int index) const { return qobject_cast<QRadioButton *>(m_group->button(index)); }

QString DbRadioGroup::valueOf(int index) const {
    if (index < 0) return {};
    // Example: captions A, B, C with values x, y give x, y, then C for index 2; an index past the
    // captions gives an empty string.
    return index < m_values.size() ? m_values[index] : m_captions.value(index);
}

void DbRadioGroup::rebuild() {
    for (QAbstractButton *old : m_group->buttons()) {
        m_group->removeButton(old);
        delete old;
    }
    // Rows are rounded up; example: 5 captions in 2 columns give 3 rows, items 0 to 2 in column 0
    // and 3 to 4 in column 1.
    const int rows = (int(m_captions.size()) + m_columns - 1) / m_columns;
    for (int i = 0; i < m_captions.size(); ++i) {
        auto *radio = new QRadioButton(m_captions[i], this);
        radio->installEventFilter(this);
        m_group->addButton(radio, i);
        m_layout->addWidget(radio, i % std::max(rows, 1), i / std::max(rows, 1));
    }
    showField();
}

void DbRadioGroup::check(int index) {
    // An exclusive group cannot show no item at all.
    m_group->setExclusive(false);
    for (QAbstractButton *radio : m_group->buttons()) radio->setChecked(m_group->id(radio) == index);
    m_group->setExclusive(true);
}

void DbRadioGroup::showField() {
    const db::Field *bound = field();
    int index = -1;
    if (bound) {
        const QString text = bound->asString();
        for (int i = 0; i < m_captions.size() && index < 0; ++i)
            if (valueOf(i) == text) index = i;
    }
    check(index);
    m_modified = false;
}

void DbRadioGroup::updateRecord() {
    if (!m_modified) return;
    if (db::Field *bound = m_link->fieldForWrite()) bound->setAsString(valueOf(itemIndex()));
    m_modified = false;
}

bool DbRadioGroup::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusIn) {
        handleFocusIn();
    } else if (event->type() == QEvent::FocusOut) {
        QWidget *next = QApplication::focusWidget();
        // Focus moving from one button to another of the group is no exit; only a focus outside
        // the group runs the exit path.
        if (!(next && isAncestorOf(next))) handleFocusOut(this, static_cast<QFocusEvent *>(event), [this] { updateRecord(); });
    } else if (event->type() == QEvent::KeyPress) {
        if (handleKeyDown(this, static_cast<QKeyEvent *>(event))) return true;
        event->accept();
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace nexor::ui
