/*
 * Implements the occurrence register fixture and the user steps its tests share. start binds a
 * newly loaded module to a session on the demo database. runModal opens the register modally, so
 * the call returns only once the script's steps have closed every window; it then checks that the
 * script ran to its end. TearDown drops the module before the base fixture's own teardown. The
 * free helpers find controls by object name and act on them as a user would.
 */
#include "occurrence_register_fixture.h"

#include "core/db/query.h"
#include "core/ui/db_combo_box.h"
#include "core/ui/db_edit.h"

#include <QCoreApplication>
#include <QTest>
#include <QToolButton>

using namespace nexor;

void OccurrenceRegisterTest::start(const QString &user) {
    useTestDeployment();
    session = &open(demoDatabase(), user);
    module = std::make_unique<LoadedModule>();
    module->dbSync(session->handle());
}

void OccurrenceRegisterTest::TearDown() {
    module.reset();
    ErpFixture::TearDown();
}

void OccurrenceRegisterTest::runModal(ModalScript &script) {
    module->ocorrenciaPagar(true);
    // Windows closed by the script are only scheduled for deletion; flushing those deletions here
    // lets tests see moduleWindow return null afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(script.finished()) << script.seen().join(u' ').toStdString();
}

QStringList OccurrenceRegisterTest::occurrence(int id) {
    return rows(*session, QStringLiteral("SELECT descricao, complemento, tipo_complemento, atualiza_titulo, campo_modificacao, "
                                         "tipo_modificacao, contabilizar, id_historico, codigo_empenho, operacao "
                                         "FROM nexor_fin.ocorrencia_pagar WHERE id_ocorrencia_pagar = %1")
                              .arg(id));
}

void click(QWidget &window, const char *button) { child<QToolButton>(window, button).click(); }

void pick(ui::DbComboBox &list, const QString &item) {
    const int index = list.findText(item);
    ASSERT_GE(index, 0) << item.toStdString();
    list.setCurrentIndex(index);
    // Setting the index alone does not emit activated, which Qt emits only on user interaction, so
    // it is emitted by hand as a user's pick would.
    emit list.activated(index);
}

void typeInto(ui::DbEdit &edit, const QString &text) {
    edit.selectAll();
    QTest::keyClicks(&edit, text);
}

void goToOccurrence(QWidget &list, int id) {
    auto &query = child<db::Query>(list, "Q_Ocorrencia_Pagar");
    // Walks the query from its first row and returns with its cursor left on the match; reaching
    // eof fails the test and returns.
    for (query.first(); !query.eof(); query.next())
        if (query.fieldByName(QStringLiteral("ID_OCORRENCIA_PAGAR")).asInteger() == id) return;
    FAIL() << "no occurrence " << id;
}
