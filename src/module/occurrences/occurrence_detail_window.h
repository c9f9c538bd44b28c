#pragma once

#include "module/framework/registers/detail_window.h"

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
    TF_OcorrenciaPagarDetalhe(ui::Application &application, const ModuleContext &context, QWidget *parent = nullptr);

    void FormCreate() override;

protected:
    void FormShow() override;
    void FormClose(ui::CloseAction &Action) override;
    void exitClicked() override;

private:
    void buildGeral();
    void buildUsuario();
    void bindTo(db::DataSource *source);

    // The chain of boxes: the complement gates the title update, which gates the accounting.
    void complementToggled();
    void titleUpdateToggled();
    void accountingToggled();
    void titleFieldChanged();
    void AjustaCampoModificacao();
    void Desmarca(ui::DbCheckBox *box);
    void RestringePeloCampo();

    // The typed commitment and history codes, checked when their edits are left; F3 or the
    // "..." button looks one up.
    void checkCommitment();
    void checkHistory();
    void commitmentKeyDown(QKeyEvent *event);
    void historyKeyDown(QKeyEvent *event);
    void lookUpCommitment();
    void lookUpHistory();
    // The search dialog on the statement; gives the picked row's column resultField, or
    // null when the user cancelled.
    QVariant pesquisa(const QStringList &sql, qint32 resultField, const std::function<void(db::Query &)> &setParams = {});

    // The page "Usuário": the users allowed to use an occurrence restricted to users.
    void restrictionToggled();
    void addUser();
    void removeUser();
    // Reads the users listed for the occurrence shown.
    void AbreUsuarioPermissao();
    // The read-only view of a user who may not update: the user list cannot be changed.
    bool VisualizacaoSomente() const;
    // Refuses to let the window go while the occurrence uses user permission without a user.
    void VerificaPermissaoUsuario();

    // The ERP's unified chart flag, read at each showing: 1 when the commitment field holds an
    // accounting account.
    int m_planoContasUnificado = 0;

    ui::PageControl *m_pages = nullptr;
    QWidget *m_generalPage = nullptr;
    QWidget *m_userPage = nullptr;

    ui::DbEdit *m_description = nullptr;
    ui::DbCheckBox *m_complement = nullptr;
    ui::DbComboBox *m_complementType = nullptr;
    ui::DbCheckBox *m_titleUpdate = nullptr;
    ui::DbComboBox *m_titleField = nullptr;
    ui::DbComboBox *m_modificationType = nullptr;
    ui::DbCheckBox *m_accounted = nullptr;
    QLabel *m_commitmentLabel = nullptr;
    ui::DbEdit *m_commitment = nullptr;
    QToolButton *m_commitmentLookup = nullptr;
    ui::DbText *m_commitmentDescription = nullptr;
    ui::DbEdit *m_history = nullptr;
    QToolButton *m_historyLookup = nullptr;
    ui::DbText *m_historyDescription = nullptr;
    ui::DbRadioGroup *m_operation = nullptr;
    ui::DbCheckBox *m_needsApproval = nullptr;

    ui::DbCheckBox *m_restrictedToUsers = nullptr;
    ui::DbGrid *m_users = nullptr;
    QPushButton *m_addUserButton = nullptr;
    QPushButton *m_removeUserButton = nullptr;
    QAction *m_addUserItem = nullptr;
    QAction *m_removeUserItem = nullptr;

    db::Query *m_allowedUsers = nullptr;
    db::DataSource *m_allowedUsersSource = nullptr;
};

} // namespace nexor::patch
