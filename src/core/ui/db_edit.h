#pragma once

#include "core/ui/edit_handlers.h"

#include <QLineEdit>

namespace nexor::db {
class DataSource;
class Field;
} // namespace nexor::db

namespace nexor::ui {

class FieldLink;

// A one-line edit bound to a field: shows the field's text; the user's change goes into the
// field on exit or when the row is about to be posted, never before.
class DbEdit : public QLineEdit, public EditHandlers {
    Q_OBJECT
public:
    explicit DbEdit(QWidget *parent = nullptr);

    void setDataSource(db::DataSource *source);
    db::DataSource *dataSource() const;
    void setDataField(const QString &name);
    QString dataField() const;
    db::Field *field() const;

    // Writes the user's pending change into the field now (nothing when there is none).
    void updateRecord();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showField();

    FieldLink *m_link;
};

} // namespace nexor::ui
