#pragma once

#include "module/framework/windows/detail_window.h"

#include <functional>

class QKeyEvent;
class QLabel;
class QToolButton;
class QPushButton;

namespace nexor::db {
class DataSource;
class Query;
}
namespace nexor::ui {
class CheckBoxFrame;
class DbCheckBox;
class DbComboBox;
class DbEdit;
class DbGrid;
class DbRadioGroup;
class DbText;
class PageControl;
}

namespace nexor::patch {

// The record window of the occurrence register. Its data controls edit the current row of
// the list's query in place. Three check boxes gate each other (complement, title update,
// accounting); typed commitment and history codes are checked when their edits are left;
// the page "Usuário" lists the users allowed to use an occurrence restricted to users, and
// the window cannot be left while such an occurrence lists none.
class TF_OcorrenciaPagarDetalhe : public TF_DetailGrid2 {
    Q_OBJECT
public:
    explicit TF_OcorrenciaPagarDetalhe(ui::Application &application, QWidget *parent = nullptr);

    void FormCreate() override;
    void FormShow() override;
    void FormClose(ui::CloseAction &Action) override;
    void B_SairClick() override;

    void DBCheckBox2Click();
    void DBCheckBox3Click();
    void DBCheckBox1Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void DBEdit2Exit();
    void DBEdit3Exit();
    void DBEdit2KeyDown(QKeyEvent *event);
    void DBEdit3KeyDown(QKeyEvent *event);
    void DBComboBox2Change();
    void cbUtilizaPermissaoUsuarioClick();
    void btnAdicionaClick();
    void btnExcluiClick();
    void AjustaCampoModificacao();

    ui::PageControl *pgAbas = nullptr;
    QWidget *tbsGeral = nullptr;
    QWidget *tbsUsuario = nullptr;

    QLabel *Label2 = nullptr;
    ui::DbEdit *DBEdit1 = nullptr;
    ui::CheckBoxFrame *GroupBox1 = nullptr;
    ui::DbCheckBox *DBCheckBox2 = nullptr;
    QLabel *Label3 = nullptr;
    ui::DbComboBox *DBComboBox1 = nullptr;
    ui::CheckBoxFrame *GroupBox2 = nullptr;
    ui::DbCheckBox *DBCheckBox3 = nullptr;
    QLabel *Label4 = nullptr;
    ui::DbComboBox *DBComboBox2 = nullptr;
    QLabel *Label5 = nullptr;
    ui::DbComboBox *DBComboBox3 = nullptr;
    ui::CheckBoxFrame *GroupBox3 = nullptr;
    ui::DbCheckBox *DBCheckBox1 = nullptr;
    QLabel *Label6 = nullptr;
    ui::DbEdit *DBEdit2 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    ui::DbText *DBText2 = nullptr;
    QLabel *Label7 = nullptr;
    ui::DbEdit *DBEdit3 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    ui::DbText *DBText3 = nullptr;
    QLabel *Label8 = nullptr;
    ui::DbRadioGroup *cxDBRadioGroup1 = nullptr;
    ui::DbCheckBox *DBCheckBox5 = nullptr;

    ui::DbCheckBox *cbUtilizaPermissaoUsuario = nullptr;
    ui::DbGrid *grdPermissaoUsuario = nullptr;
    QPushButton *btnAdiciona = nullptr;
    QPushButton *btnExclui = nullptr;
    ui::PopupMenu *PopupMenu3 = nullptr;
    QAction *MenuItem1 = nullptr;
    QAction *MenuItem2 = nullptr;
    QAction *MenuItem3 = nullptr;

    db::Query *Q_UsuarioPermissao = nullptr;
    db::DataSource *ds_UsuarioPermissao = nullptr;

private:
    void buildGeral();
    void buildUsuario();
    void bindTo(db::DataSource *source);
    // The search dialog on the statement; gives the picked row's column resultField, or
    // null when the user cancelled.
    QVariant pesquisa(const QStringList &sql, qint32 resultField, const std::function<void(db::Query &)> &setParams = {});
    // Reads the users listed for the occurrence shown.
    void AbreUsuarioPermissao();
    // The read-only view of a user who may not update: the user list cannot be changed.
    bool VisualizacaoSomente() const;
    void Desmarca(ui::DbCheckBox *box);
    void RestringePeloCampo();
    // Refuses to let the window go while the occurrence uses user permission without a user.
    void VerificaPermissaoUsuario();
};

} // namespace nexor::patch
