#pragma once

#include "core/db/data_source.h"
#include "core/db/db_fixture.h"

#include <QDate>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

// A database with a table of companies (code, name, foundation date, capital) and a query on
// it behind a data source, as the windows bind their grids.
class GridFixture : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        exec({"CREATE TABLE EMPRESA (CODIGO_EMPRESA NUMBER(10) PRIMARY KEY, NOME VARCHAR2(40), FUNDACAO DATE, "
              "CAPITAL NUMBER(15,2))"});
        source.setDataSet(&query);
    }

    void TearDown() override {
        query.close();
        DbFixture::TearDown();
    }

    // Companies 1..count: "Empresa n", founded n days after 01/01/2000 (at noon when n is
    // even, else at midnight), capital n * 1000.5; company 3 has no date and no capital.
    void addCompanies(int count) {
        db->startTransaction();
        nexor::db::Query insert;
        insert.setSqlText("INSERT INTO EMPRESA VALUES (:CODIGO, :NOME, :FUNDACAO, :CAPITAL)");
        for (int n = 1; n <= count; ++n) {
            insert.paramByName("CODIGO").setAsInteger(n);
            insert.paramByName("NOME").setAsString(QStringLiteral("Empresa %1").arg(n));
            const QDateTime founded(QDate(2000, 1, 1).addDays(n), QTime(n % 2 == 0 ? 12 : 0, 0));
            if (n == 3) {
                insert.paramByName("FUNDACAO").clear();
                insert.paramByName("CAPITAL").clear();
            } else {
                insert.paramByName("FUNDACAO").setAsDateTime(nexor::db::toDayCount(founded));
                insert.paramByName("CAPITAL").setAsFloat(n * 1000.5);
            }
            insert.execSql();
        }
        db->commit();
    }

    void openCompanies(const QString &where = QString()) {
        query.setSqlText("SELECT CODIGO_EMPRESA, NOME, FUNDACAO, CAPITAL FROM EMPRESA " + where + " ORDER BY CODIGO_EMPRESA");
        query.open();
    }

    nexor::db::Query query;
    nexor::db::DataSource source;
};
