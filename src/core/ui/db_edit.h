#pragma once

#include "core/ui/edit_handlers.h"
#include "core/ui/field_link.h"

#include <QLineEdit>

namespace nexor::ui {

// A one-line edit bound to a field: shows the field's text; the user's change goes into the
// field on exit or when the row is about to be posted, never before.
class DbEdit : public QLineEdit, public EditHandlers, public DataBound {
    Q_OBJECT
public:
    explicit DbEdit(QWidget *parent = nullptr);

    // Writes the user's pending change into the field now (nothing when there is none).
    void updateRecord();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showField();
};

} // namespace nexor::ui
