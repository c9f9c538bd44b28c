#pragma once

#include "module_connection.h"

#include "core/db/data_source.h"
#include "core/db/query.h"
#include "core/db/update_sql.h"
#include "core/errors.h"
#include "core/ui/application.h"
#include "core/ui/scripted_dialogs.h"
#include "module/framework/windows/module_context.h"

#include <QStringList>
#include <QTimer>
#include <functional>

// A small register on the demo database: items (id, name, value) listed by a query in
// cached-updates mode with its update object, as a register's list window holds it. Errors
// that reach the application are collected instead of shown.
class RecordWindowTest : public ModuleConnectionTest {
protected:
    void SetUp() override {
        ModuleConnectionTest::SetUp();
        exec(*session, QStringLiteral("CREATE TABLE nexor.teste_item (id NUMBER(10) PRIMARY KEY, "
                                      "nome VARCHAR2(40) NOT NULL, valor NUMBER(15,2))"));
        exec(*session, QStringLiteral("INSERT INTO nexor.teste_item VALUES (1, 'ANA', 30)"));
        exec(*session, QStringLiteral("INSERT INTO nexor.teste_item VALUES (2, 'CARLA', 10)"));
        exec(*session, QStringLiteral("INSERT INTO nexor.teste_item VALUES (3, 'BRUNO', 20)"));
        application.setErrorHandler([this](QObject *, const nexor::Error &error) { errors << error.message(); });
    }

    // Makes the list query (owned by owner) over the items, in the order of their ids.
    nexor::db::Query *makeList(QObject *owner) {
        auto *list = new nexor::db::Query(owner);
        list->setObjectName(QStringLiteral("Q_Item"));
        list->setSql({QStringLiteral("select id, nome, valor"), QStringLiteral("  from nexor.teste_item"),
                      QStringLiteral(" order by id")});
        list->setCachedUpdates(true);
        auto *update = new nexor::db::UpdateSql(list);
        update->setModifySql({QStringLiteral("update nexor.teste_item set nome = :nome, valor = :valor "
                                             "where id = :OLD_ID")});
        update->setInsertSql({QStringLiteral("insert into nexor.teste_item (id, nome, valor) values (:id, :nome, :valor)")});
        update->setDeleteSql({QStringLiteral("delete from nexor.teste_item where id = :OLD_ID")});
        list->setUpdateObject(update);
        return list;
    }

    QStringList names() { return rows(*session, QStringLiteral("select nome from nexor.teste_item order by id")); }

    // Runs action as soon as the next (modal) event loop runs.
    static void whenShown(QObject *context, std::function<void()> action) {
        QTimer::singleShot(0, context, std::move(action));
    }

    nexor::patch::ModuleContext context;
    nexor::ui::Application application;
    nexor::ui::ScriptedDialogs dialogs;
    nexor::ui::ScopedDialogs scopedDialogs{dialogs};
    QStringList errors;
};
