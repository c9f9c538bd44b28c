#pragma once

#include "core/ui/edit_handlers.h"
#include "core/ui/field_link.h"

#include <QGroupBox>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace nexor::ui {

// A titled frame of radio buttons bound to a field: each item has a caption and a value
// (its caption when no values are given); the item whose value equals the field's text is
// checked. The user's choice goes into the field when the focus leaves the group or before
// the row is posted. Items run down the columns, as many rows as the longest column needs.
class DbRadioGroup : public QGroupBox, public EditHandlers, public DataBound {
    Q_OBJECT
public:
    explicit DbRadioGroup(QWidget *parent = nullptr);

    void setItems(const QStringList &captions);
    const QStringList &items() const { return m_captions; }
    void setValues(const QStringList &values);
    const QStringList &values() const { return m_values; }
    void setColumns(int columns);
    int columns() const { return m_columns; }

    // The checked item, -1 when none is.
    int itemIndex() const;
    QRadioButton *button(int index) const;

    bool isModified() const { return m_modified; }
    void updateRecord();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void showField();
    void check(int index);
    QString valueOf(int index) const;

    QButtonGroup *m_group;
    QGridLayout *m_layout;
    QStringList m_captions;
    QStringList m_values;
    int m_columns = 1;
    bool m_modified = false;
};

} // namespace nexor::ui
