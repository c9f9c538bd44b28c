#pragma once

#include "core/ui/form.h"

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
    explicit TF_Erro(ui::Application &application, QWidget *parent = nullptr);

    void Translate(QObject *sender, const Error &error);

    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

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

    QLabel *Image1 = nullptr;
    QLabel *Image2 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Copiarinformaestcnicas1 = nullptr;
    QAction *Fechar1 = nullptr;

    QString sMensagemTecnica;
};

} // namespace nexor::patch
