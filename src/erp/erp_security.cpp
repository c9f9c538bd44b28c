#include "erp/erp_schema.h"

namespace nexor::erp {

namespace {

// The tables the application reads and writes through the role NEXOR_USER. The rights
// table, the error messages, the configuration and the dictionary stay the owner's: the
// role reads them and writes none of them.
constexpr const char *kApplicationTables[] = {
    "nexor_fis.empresa",
    "nexor_fis.historico",
    "nexor_fis.conta_contabil",
    "nexor_fis.inconsistencia_contabilizacao",
    "nexor_ger.grupo_empenho",
    "nexor_ger.empenho",
    "nexor_fin.ocorrencia_pagar",
    "nexor_fin.ocorrencia_pagar_usuario",
    "nexor_fin.banco",
    "nexor_fin.agencia",
    "nexor_fin.conta_corrente",
    "nexor_fin.cliente",
    "nexor_fin.cheque_pre",
    "nexor_fin.custodia_cheque",
    "nexor_fin.custodia_cheque_item",
    "nexor_fin.custodia_cheque_retorno",
    "nexor_fin.custodia_cheque_retorno_item",
};

} // namespace

QStringList erpSecurity(const QString &rolePassword) {
    QStringList statements{
        QStringLiteral("CREATE ROLE nexor_user IDENTIFIED BY ") + rolePassword,
        "INSERT INTO sys.user$ (user#, name, type#) VALUES (0, 'SYS', 1)",
        "INSERT INTO sys.user$ (user#, name, type#) VALUES (4, 'DBA', 0)",
        "INSERT INTO sys.user$ (user#, name, type#) VALUES (5, 'SYSTEM', 1)",
        "INSERT INTO sys.user$ (user#, name, type#) VALUES (100, 'NEXOR_USER', 0)",
        "INSERT INTO sys.user$ (user#, name, type#) VALUES (101, 'NEXOR', 1)",
        "INSERT INTO sys.sysauth$ (grantee#, privilege#) VALUES (101, 4)",
        "INSERT INTO sys.sysauth$ (grantee#, privilege#) VALUES (101, 100)",
        // Every session hands its parameters over in its own rows.
        "GRANT SELECT, INSERT, UPDATE, DELETE ON nexor.nexor_session TO PUBLIC",
    };
    for (const char *table : kApplicationTables)
        statements << QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON %1 TO nexor_user").arg(QLatin1String(table));
    return statements;
}

} // namespace nexor::erp
