#pragma once

#include "loaded_module.h"
#include "modal_script.h"

#include "core/ui/scripted_dialogs.h"
#include "support/erp_fixture.h"

#include <QStringList>
#include <memory>

class QWidget;
namespace nexor::ui {
class DbComboBox;
class DbEdit;
}

// The built module loaded and bound to a session on a copy of the demo database, with the
// steps a user takes in the occurrence register's windows.
class OccurrenceRegisterTest : public ErpFixture {
protected:
    void SetUp() override { start(QStringLiteral("NEXOR")); }
    void start(const QString &user);
    void TearDown() override;

    // Runs the modal register with the script; the script must have run to its end.
    void runModal(ModalScript &script);

    // The stored columns of an occurrence, tab-joined.
    QStringList occurrence(int id);

    nexor::ui::ScriptedDialogs dialogs;
    nexor::ui::ScopedDialogs installed{dialogs};
    nexor::erp::ErpSession *session = nullptr;
    std::unique_ptr<LoadedModule> module;
};

inline const QString kList = QStringLiteral("F_OcorrenciaPagar");
inline const QString kDetail = QStringLiteral("F_OcorrenciaPagarDetalhe");

void click(QWidget &window, const char *button);
// A user's pick in a drop-down list.
void pick(nexor::ui::DbComboBox &list, const QString &item);
void typeInto(nexor::ui::DbEdit &edit, const QString &text);
// Makes the list's current row the occurrence with that id.
void goToOccurrence(QWidget &list, int id);
