#pragma once

#include "core/db/database.h"
#include "support/erp_fixture.h"

#include <memory>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

// A session on a copy of the demo database with the module's connection "Data_Base"
// attached to its handle, as after the host's DBSync.
class ModuleConnectionTest : public ErpFixture {
protected:
    void SetUp() override {
        useTestDeployment();
        session = &open(demoDatabase());
        connection = std::make_unique<nexor::db::Database>(QStringLiteral("Data_Base"));
        connection->attach(session->handle());
    }
    void TearDown() override {
        connection.reset();
        ErpFixture::TearDown();
    }

    // The current user may not insert, update or delete, as flagged.
    void setPermissions(bool mayNotInsert, bool mayNotUpdate, bool mayNotDelete) {
        auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("NULL"); };
        exec(*session, QStringLiteral("DELETE FROM nexor.permissao_usuario WHERE usuario = 'NEXOR'"));
        exec(*session, QStringLiteral("INSERT INTO nexor.permissao_usuario (usuario, no_insert, no_update, no_delete) "
                                      "VALUES ('NEXOR', %1, %2, %3)")
                           .arg(flag(mayNotInsert), flag(mayNotUpdate), flag(mayNotDelete)));
    }

    nexor::erp::ErpSession *session = nullptr;
    std::unique_ptr<nexor::db::Database> connection;
};
