#pragma once

#include "core/ui/edit_handlers.h"

#include <QPlainTextEdit>

namespace nexor::db {
class DataSource;
class Field;
} // namespace nexor::db

namespace nexor::ui {

class FieldLink;

// A multi-line text bound to a field; the user's change goes into the field on exit or when
// the row is about to be posted.
class DbMemo : public QPlainTextEdit, public EditHandlers {
    Q_OBJECT
public:
    explicit DbMemo(QWidget *parent = nullptr);

    void setDataSource(db::DataSource *source);
    db::DataSource *dataSource() const;
    void setDataField(const QString &name);
    QString dataField() const;
    db::Field *field() const;

    bool isModified() const { return m_modified; }
    void updateRecord();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showField();

    FieldLink *m_link;
    bool m_modified = false;
    bool m_showing = false;
};

} // namespace nexor::ui
