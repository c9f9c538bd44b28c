#pragma once

#include <QLabel>

namespace nexor::db {
class DataSource;
class Field;
} // namespace nexor::db

namespace nexor::ui {

class FieldLink;

// A label that shows a field's text.
class DbText : public QLabel {
    Q_OBJECT
public:
    explicit DbText(QWidget *parent = nullptr);

    void setDataSource(db::DataSource *source);
    db::DataSource *dataSource() const;
    void setDataField(const QString &name);
    QString dataField() const;
    db::Field *field() const;

private:
    void showField();

    FieldLink *m_link;
};

} // namespace nexor::ui
