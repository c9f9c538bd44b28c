#pragma once

#include <QObject>
#include <QPointer>

namespace nexor::db {

class Query;

// Links data-aware controls to a query: tells them when the record, the state or a field
// changes, and asks them to write their pending edit before the record is posted.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject *parent = nullptr) : QObject(parent) {}

    Query *dataSet() const { return m_dataSet; }
    void setDataSet(Query *query);

signals:
    void recordChanged();
    void stateChanged();
    void fieldChanged(int index);
    void updateData();  // write the control's pending edit into its field now

private:
    QPointer<Query> m_dataSet;
};

} // namespace nexor::db
