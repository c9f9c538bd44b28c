#pragma once

#include "module_connection.h"

#include "core/errors.h"
#include "core/ui/application.h"
#include "core/ui/form.h"
#include "core/ui/scripted_dialogs.h"
#include "support/named_child.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>

// Histories as the ERP stores them (descriptions in upper case, one without a description),
// the lookup dialogs' database connected, and errors that reach the application collected.
class LookupDialogTest : public ModuleConnectionTest {
protected:
    void SetUp() override {
        ModuleConnectionTest::SetUp();
        exec(*session, QStringLiteral("CREATE TABLE nexor.teste_historico (codigo NUMBER(10) PRIMARY KEY, "
                                      "descricao VARCHAR2(40), grupo VARCHAR2(10))"));
        const char *rows[] = {
            "1, 'JUROS PAGOS', 'DESPESA'", "2, 'JUROS RECEBIDOS', 'RECEITA'", "3, 'MULTA', 'DESPESA'",
            "4, NULL, 'OUTROS'",           "5, 'AÇÃO JUDICIAL', 'DESPESA'",   "6, 'TARIFA 10%', 'DESPESA'",
        };
        for (const char *row : rows)
            exec(*session, QStringLiteral("INSERT INTO nexor.teste_historico VALUES (%1)").arg(QString::fromUtf8(row)));
        application.setErrorHandler([this](QObject *, const nexor::Error &error) { errors << error.message(); });
    }

    // Runs user inside the dialog's modal loop once it shows; the dialog is cancelled after it
    // when user left it open (also when a check in it failed), once what user posted has run.
    static void whileShown(nexor::ui::Form &dialog, std::function<void()> user) {
        QTimer::singleShot(0, &dialog, [&dialog, user] {
            QApplication::setActiveWindow(&dialog);
            user();
            QMetaObject::invokeMethod(&dialog, [&dialog] {
                if (dialog.isVisible()) dialog.done(0);
            }, Qt::QueuedConnection);
        });
    }

    // The key on the control, with the focus there as the user would have put it.
    static void press(QWidget *control, Qt::Key key) {
        control->setFocus();
        QTest::keyClick(control, key);
    }

    nexor::ui::Application application;
    nexor::ui::ScriptedDialogs dialogs;
    nexor::ui::ScopedDialogs scopedDialogs{dialogs};
    QStringList errors;
};
