#pragma once

#include "core/ui/edit_handlers.h"
#include "core/ui/field_link.h"

#include <QPlainTextEdit>

namespace nexor::ui {

// A multi-line text bound to a field; the user's change goes into the field on exit or when
// the row is about to be posted.
class DbMemo : public QPlainTextEdit, public EditHandlers, public DataBound {
    Q_OBJECT
public:
    explicit DbMemo(QWidget *parent = nullptr);

    bool isModified() const { return m_modified; }
    void updateRecord();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showField();

    bool m_modified = false;
    bool m_showing = false;
};

} // namespace nexor::ui
