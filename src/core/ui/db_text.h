#pragma once

#include "core/ui/field_link.h"

#include <QLabel>

namespace nexor::ui {

// A label that shows a field's text.
class DbText : public QLabel, public DataBound {
    Q_OBJECT
public:
    explicit DbText(QWidget *parent = nullptr);

private:
    void showField();
};

} // namespace nexor::ui
