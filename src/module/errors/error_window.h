#pragma once

#include "core/ui/form.h"
#include "module/framework/windows/module_context.h"

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

namespace nexor {
class Error;
}

namespace nexor::patch {

// The error dialog and the module's handler of unhandled errors. An error of the database's
// on-line accounting (its message holds "CTB_ONLINE") lists the accounting inconsistencies;
// any other error is turned into a text for the user by the database and shown here, with
// the technical text a right click away.
class TF_Erro : public ui::Form {
    Q_OBJECT
public:
    TF_Erro(ui::Application &application, const ModuleContext &context, QWidget *parent = nullptr);

    void Translate(QObject *sender, const Error &error);

    const QString &mensagemTecnica() const { return sMensagemTecnica; }

    // The statements it sends: the message for the user of a technical text (:1), and the
    // blocks that record the accounting inconsistencies and then clear them.
    static QString MensagemErroSql();
    static QString GravaInconsistenciaSql();
    static QString ZeraInconsistenciaSql();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ProcessarInconsistencias();
    void MostrarMensagem(const QString &mensagem);
    void okClicked();
    // "Copiar informações técnicas": the technical text to the clipboard.
    void copyTechnicalText();

    const ModuleContext &m_context;

    QLabel *m_background = nullptr;  // Image1
    QLabel *m_icon = nullptr;        // Image2
    QPlainTextEdit *m_message = nullptr;  // Memo1
    QToolButton *m_okButton = nullptr;   // SpeedButton1
    QMenu *m_menu = nullptr;
    QAction *m_copyItem = nullptr;
    QAction *m_closeItem = nullptr;

    QString sMensagemTecnica;
};

} // namespace nexor::patch
