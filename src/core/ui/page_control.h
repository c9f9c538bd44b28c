#pragma once

#include <QTabWidget>

namespace nexor::ui {

// Pages with tabs; each page is a plain widget found by its object name.
class PageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget *parent = nullptr);

    QWidget *addPage(const QString &objectName, const QString &caption);
    QWidget *page(const QString &objectName) const;
    void showPage(const QString &objectName);
};

} // namespace nexor::ui
