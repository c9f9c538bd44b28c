#include "erp/erp_schema.h"
#include "server_fixture.h"

namespace {

class ServerContexts : public ServerFixture {};

// A statement the on-line accounting refuses is undone on the server, and with it the session
// settings it made; what it remembered in the session's contexts stays for
// grava_inconsistencia, as on the ERP's server, inside a transaction and outside one.
TEST_F(ServerContexts, TheRefusedAccountingIsRememberedForItsInconsistency) {
    for (const QString &sql : nexor::erp::erpTables() + nexor::erp::erpPackages()) exec(sql);
    exec(QStringLiteral("INSERT INTO nexor_fis.historico (id_historico, codigo_historico, descricao, bloqueado_contabil) "
                        "VALUES (2, 199, 'Ajustes', 1)"));
    const QString refused = QStringLiteral("INSERT INTO nexor_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao, complemento, "
                                           "contabilizar, id_historico) VALUES (%1, 'Bloqueada %1', 0, 1, 2)");
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "alone");
        const int id = inTransaction ? 8 : 7;
        if (inTransaction) db->startTransaction();
        EXPECT_EQ(errorOf(refused.arg(id)).rfind("ORA-20100: CTB_ONLINE", 0), 0u);
        exec(QStringLiteral("BEGIN  NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"));
        nexor::db::Query q;
        q.setSqlText(QStringLiteral("select chave, documento from nexor_fis.inconsistencia_contabilizacao"));
        q.open();
        EXPECT_EQ(q.field(0).asInteger(), id);
        EXPECT_EQ(q.field(1).asString(), QStringLiteral("Bloqueada %1").arg(id));
        q.close();
        exec(QStringLiteral("BEGIN  NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE NEXOR_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"));
        if (inTransaction) db->commit();
    }
}

} // namespace
