#pragma once

#include "core/ui/edit_handlers.h"
#include "core/ui/field_link.h"

#include <QComboBox>

namespace nexor::ui {

// A drop-down list bound to a text field: shows the item equal to the field's text (none
// when no item is). The change handler runs when the user picks an item, before the pick
// reaches the field; the pick goes into the field on exit or before the row is posted.
class DbComboBox : public QComboBox, public EditHandlers, public DataBound {
    Q_OBJECT
public:
    explicit DbComboBox(QWidget *parent = nullptr);

    void setItems(const QStringList &items);
    QStringList items() const;

    void setOnChange(std::function<void()> handler) { m_onChange = std::move(handler); }
    std::function<void()> onChange() const { return m_onChange; }

    bool isModified() const { return m_modified; }
    void updateRecord();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showField();
    void userPicked();

    std::function<void()> m_onChange;
    bool m_modified = false;
};

} // namespace nexor::ui
