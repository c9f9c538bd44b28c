/*
 * Inserts the two demo companies into NEXOR_FIS.EMPRESA with one prepared statement run twice. The
 * main company gets the generated BMP logo and the second gets none. Both CNPJs are built by
 * completeCnpj from fixed twelve-character prefixes.
 */
#include "core/db/query.h"
#include "erp/demo/brazilian_documents.h"
#include "erp/demo/demo_areas.h"
#include "erp/demo/demo_ids.h"
#include "erp/demo/demo_logo.h"
#include "erp/demo/demo_statement.h"

namespace nexor::erp::demo {

void insertCompanies(const QString &connectionName) {
    db::Query insert;
    prepareStatement(insert, connectionName,
                     "INSERT INTO nexor_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cgc, logotipo)\n"
                     "VALUES (:codigo, :razao_social, :nome_fantasia, :cgc, :logotipo)");

    insert.paramByName("codigo").setAsInteger(kMainCompany);
    insert.paramByName("razao_social").setAsString(QStringLiteral("Nexor Indústria e Comércio de Embalagens Ltda"));
    insert.paramByName("nome_fantasia").setAsString(QStringLiteral("Nexor Embalagens"));
    insert.paramByName("cgc").setAsString(completeCnpj(u"074526310001"));
    insert.paramByName("logotipo").setAsBlob(demoLogoBmp());
    insert.execSql();

    insert.paramByName("codigo").setAsInteger(kSecondCompany);
    insert.paramByName("razao_social").setAsString(QStringLiteral("Comércio de Alimentos São João Ltda"));
    insert.paramByName("nome_fantasia").setAsString(QStringLiteral("Mercado São João"));
    insert.paramByName("cgc").setAsString(completeCnpj(u"193847560001"));
    // Clearing the parameter binds NULL; without it the main company's logo bytes would still be
    // bound and would be stored for this row too.
    insert.paramByName("logotipo").clear();
    insert.execSql();
}

} // namespace nexor::erp::demo
