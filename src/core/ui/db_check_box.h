#pragma once

#include "core/ui/edit_handlers.h"
#include "core/ui/field_link.h"

#include <QCheckBox>

namespace nexor::ui {

// A check box bound to a field: ticked when the field holds the checked value. A user click
// writes the other value into the field at once. Ticking or unticking by code (setChecked)
// changes only the display. The click handler runs whenever the displayed state changes:
// user click, field change, or code ticking it.
class DbCheckBox : public QCheckBox, public EditHandlers, public DataBound {
    Q_OBJECT
public:
    explicit DbCheckBox(QWidget *parent = nullptr);
    DbCheckBox(const QString &caption, QWidget *parent);

    void setValueChecked(const QString &value);
    const QString &valueChecked() const { return m_valueChecked; }
    void setValueUnchecked(const QString &value);
    const QString &valueUnchecked() const { return m_valueUnchecked; }

    void setOnClick(std::function<void()> handler) { m_onClick = std::move(handler); }
    std::function<void()> onClick() const { return m_onClick; }

protected:
    void nextCheckState() override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showField();

    QString m_valueChecked = QStringLiteral("1");
    QString m_valueUnchecked = QStringLiteral("0");
    std::function<void()> m_onClick;
};

} // namespace nexor::ui
