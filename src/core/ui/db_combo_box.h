#pragma once

#include "core/ui/edit_handlers.h"

#include <QComboBox>

namespace nexor::db {
class DataSource;
class Field;
} // namespace nexor::db

namespace nexor::ui {

class FieldLink;

// A drop-down list bound to a text field: shows the item equal to the field's text (none
// when no item is). The change handler runs when the user picks an item, before the pick
// reaches the field; the pick goes into the field on exit or before the row is posted.
class DbComboBox : public QComboBox, public EditHandlers {
    Q_OBJECT
public:
    explicit DbComboBox(QWidget *parent = nullptr);

    void setDataSource(db::DataSource *source);
    db::DataSource *dataSource() const;
    void setDataField(const QString &name);
    QString dataField() const;
    db::Field *field() const;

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

    FieldLink *m_link;
    std::function<void()> m_onChange;
    bool m_modified = false;
};

} // namespace nexor::ui
