#include "support/module_statements.h"

#include <QStringList>

namespace nexor::testing {

namespace {

QString lines(const QStringList &list) { return list.join(u'\n'); }

// The commitment check of the occurrence detail window; condition is its code or word line.
QString commitmentCheck(const QString &condition, bool unifiedChart) {
    QStringList text{" SELECT distinct X.*  FROM( ",
                     " SELECT /*PRG #6379*/ distinct p.descricao \"Descrição\", ",
                     "     p.Codigo_Empenho \"Código\" ",
                     " FROM nexor_ger.empenho p, ",
                     "      nexor_ger.grupo_empenho g ",
                     " WHERE p.codigo_grupo_empenho = g.codigo_grupo_empenho ",
                     condition,
                     "   And p.ativo = 1 ",
                     "   And p.tipo_empenho_financeiro = 1 ",
                     "     )X "};
    if (unifiedChart)
        text << "     ,nexor_fis.conta_contabil cc"
             << "      WHERE x.\"Código\" = cc.conta"
             << "        AND nexor_fis.pkg_conta_contabil.possui_filhos(cc.codigo_conta_contabil) = 0";
    return lines(text);
}

QString historyLookup() {
    return lines({" Select /*PRG #6379*/ descricao \"Descrição\", ",
                  "        codigo_historico \"Código\" ",
                  "   from nexor_fis.Historico       ",
                  "  where descricao like :WordSearch "});
}

// What a title click of the record list window makes of a statement.
QString orderedByTitle(const QString &statement, const QString &direction) {
    return "SELECT * FROM (" + statement + ") X\n/* Clausula ORDER BY */\nORDER BY \"Descrição\"" + direction;
}

// What the filter builder composes over a base statement.
QString filtered(const QString &base, const QString &tail) { return "SELECT * FROM ( " + base + ") X" + tail; }

// The multi-select lookup's statement around a caller's statement.
QString multiSelectLookup(const QString &sql, const QString &searchLine, const QString &activeLine) {
    QStringList text{"SELECT T.*  FROM (", sql, ") T ", "/* Clausula WHERE */"};
    if (!searchLine.isEmpty()) text << searchLine;
    text << "/* Clausula ORDER BY */";
    if (!activeLine.isNull()) text << activeLine;
    return lines(text);
}

// The column-search lookup's statement around a caller's statement.
QString columnSearchLookup(const QString &sql, const QString &searchLine, const QString &orderLine) {
    QStringList text{"SELECT * FROM (", sql, ")", "/* Clausula WHERE */"};
    if (!searchLine.isEmpty()) text << searchLine;
    text << "/* Clausula ORDER BY */";
    if (!orderLine.isEmpty()) text << orderLine;
    return lines(text);
}

const QString kCompanyBase = "select codigo_empresa CODIGO, razao_social NOME from nexor_fis.empresa";
const QString kCommitmentBase = "select 0 SEL, descricao NOME, codigo_empenho \"Código\", ativo\n  from nexor_ger.empenho";

} // namespace

QString occurrenceListStatement() {
    return lines({
        "select /*PRG #6378*/ *",
        " from (",
        "select o.necessita_aprovacao NECESSITA_APROVACAO,",
        "       o.id_ocorrencia_pagar ID_OCORRENCIA_PAGAR,",
        "       o.descricao \"Descrição\",",
        "       o.complemento \"Complemento\",",
        "       o.tipo_complemento \"Tipo Complemento\",",
        "       o.atualiza_titulo \"Atualiza Titulo\",",
        "       o.campo_modificacao \"Campo Modificação\",",
        "       o.tipo_modificacao \"Tipo Modificação\",",
        "       decode(o.complemento, 0, 'Não', 1, 'Sim', '') \"Descrição Complemento\",",
        "       decode(o.atualiza_titulo, 0, 'Não', 1, 'Sim', '') \"Descrição Atualiza Titulo\",",
        "       decode(o.tipo_complemento, 'D', 'Data', 'N', 'Número', 'C', 'Caracter', '') \"Descrição Tipo Complemento\",",
        "       decode(o.campo_modificacao, 'D', 'Data Vencimento', 'V', 'Valor Título', 'A', 'Abatimento',",
        "              'O', 'Vencimento Original', 'L', 'Empresa Local', 'T', 'Espécie Título',",
        "              'B', 'Observação', 'M', 'Multa', 'I', 'Mora Diária', 'P', 'Despesas',",
        "              'U', 'Número Título', 'X', 'Taxa de Boleto', 'E', 'Data Emissão',",
        "              'R', 'Número Título Banco', 'S', 'Data Desconto',",
        "              'G', 'Pagamento Antecipado Liberado', '') \"Descrição Campo Modificação\",",
        "       decode(o.tipo_modificacao, 'U', 'Sobrepor', 'A', 'Somar', 'S', 'Subtrair', '') \"Descrição Tipo Modificação\",",
        "       o.codigo_empenho \"Empenho\",",
        "       e.descricao \"Descrição Empenho\",",
        "       o.id_historico ID_HISTORICO,",
        "       h.codigo_historico \"Histórico\",",
        "       h.descricao \"Descrição Histórico\",",
        "       o.operacao \"Operação\",",
        "       o.contabilizar CONTABILIZAR,",
        "       o.utiliza_permissao_usuario UTILIZA_PERMISSAO_USUARIO",
        "  from nexor_fin.ocorrencia_pagar o,",
        "       nexor_fis.historico h,",
        "       nexor_ger.empenho e",
        "where h.id_historico (+) = o.id_historico",
        "and e.codigo_empenho (+) = o.codigo_empenho",
        ")",
        "order by id_ocorrencia_pagar",
    });
}

QString userLookupStatement() {
    return lines({" SELECT name \"Usuário\" , user# \"Código\" ",
                  "   FROM sys.user$ ",
                  "  WHERE EXISTS ( SELECT * FROM sys.sysauth$ privs, sys.user$ role ",
                  "                  WHERE privs.grantee# = user$.user# ",
                  "                    AND privs.privilege# = role.user# ",
                  "                    AND role.name = 'NEXOR_USER' ) ",
                  "    AND name NOT IN ( SELECT usuario FROM nexor_fin.ocorrencia_pagar_usuario ",
                  "                       WHERE id_ocorrencia_pagar = :id_ocorrencia_pagar) ",
                  "    AND name like :WordSearch"});
}

QString chequeLookupStatement() {
    return lines({"SELECT /*PRG #8804*/",
                  "       MAX(I.ID_CUSTODIA_CHEQUE_ITEM) ID_CUSTODIA_CHEQUE_ITEM",
                  "  FROM NEXOR_FIN.CUSTODIA_CHEQUE_ITEM I",
                  " WHERE I.SEQUENCIAL_CHEQUE_PRE = (SELECT CP.SEQUENCIAL_CHEQUE_PRE",
                  "                                    FROM NEXOR_FIN.CHEQUE_PRE CP",
                  "                                   WHERE CP.CODIGO_BARRA = (SELECT",
                  "   SUBSTR(:CODIGO_BARRA_TXT,4,3)   -- 004 03 Número do Banco",
                  "|| SUBSTR(:CODIGO_BARRA_TXT,7,4)   -- 007 04 Número da Agência",
                  "|| SUBSTR(:CODIGO_BARRA_TXT,11,1)  -- 011 01 C2",
                  "|| SUBSTR(:CODIGO_BARRA_TXT,1,3)   -- 001 03 Comp. de Origem",
                  "|| SUBSTR(:CODIGO_BARRA_TXT,25,6)  -- 025 06 Número do cheque",
                  "|| SUBSTR(:CODIGO_BARRA_TXT,51,1)  -- 051 01 Tipo do Cheque",
                  "|| SUBSTR(:CODIGO_BARRA_TXT,24,1)  -- 024 01 C1",
                  "|| SUBSTR(:CODIGO_BARRA_TXT,14,10) -- 012 12 Número da Conta Corrente",
                  "|| SUBSTR(:CODIGO_BARRA_TXT,31,1)  -- 031 01 C3",
                  "   CODIGO_BARRA_CHEQUE",
                  "  FROM DUAL))"});
}

std::vector<ModuleStatement> moduleStatements(const QString &rolePassword) {
    const QString list = occurrenceListStatement();
    return {
        // Session hand-over and company.
        {"set company", "BEGIN NEXOR.PKG_NEXOR.SET_EMPRESA(:empresa); END;"},
        {"read hand-over rows", "select * from nexor.nexor_session where name like '*BDE*%' order by n_value"},
        {"delete hand-over rows", "delete nexor.nexor_session where name like '*BDE*%'"},
        {"enable role", QStringLiteral("SET ROLE NEXOR_USER IDENTIFIED BY ") + rolePassword},
        {"national language", "BEGIN NEXOR.SET_NLS_PARAMETERS; END;"},
        // Shared routines.
        {"server clock", "SELECT SYSDATE \"Data\" FROM DUAL"},
        {"current company", "select NEXOR.PKG_NEXOR.Get_Empresa EMPRESA from dual"},
        {"company name", "select RAZAO_SOCIAL NOME from NEXOR_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"},
        {"company logo", "SELECT LOGOTIPO FROM NEXOR_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = NEXOR.PKG_NEXOR.GET_EMPRESA"},
        {"next occurrence id", "SELECT nexor_fin.sq_ocorrencia_pagar.NEXTVAL SEQUENCIAL FROM DUAL"},
        {"next return item id", "SELECT NEXOR_FIN.SQ_CUSTODIA_RETORNO_ITEM.NEXTVAL SEQUENCIAL FROM DUAL"},
        {"value by key", "SELECT descricao FROM nexor_ger.empenho WHERE codigo_empenho = :1"},
        {"value by key and condition", "SELECT descricao FROM nexor_fis.historico WHERE codigo_historico = :1\nAND (id_historico > 0)"},
        {"configuration value", "SELECT plano_contas_unificado FROM NEXOR.CONFIG_NEXOR"},
        // Error reporting.
        {"record inconsistencies", "BEGIN  NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"},
        {"reset inconsistencies",
         "BEGIN  NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE NEXOR_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"},
        {"list inconsistencies",
         lines({"select i.*,", "       substr(i.descricao_erro, 1, 250) descricao", "  from nexor_fis.inconsistencia_contabilizacao i",
                "order by i.data,", "         i.especie"})},
        {"error message", "select nexor.pkg_erro.mensagem_erro(:1) mensagem from dual"},
        // Cheque custody.
        {"remittance cheques", custodyRemittanceStatement()},
        {"return item by id",
         "SELECT /*PRG #8804*/       ID_CUSTODIA_CHEQUE_ITEM  FROM NEXOR_FIN.CUSTODIA_CHEQUE_ITEM I WHERE I.ID_CUSTODIA_CHEQUE_ITEM = :ID"},
        {"earlier imports",
         "SELECT /*PRG #8804*/       COUNT(1) QUANTIDADE  FROM NEXOR_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM WHERE ID_CUSTODIA_CHEQUE_ITEM = :ID"},
        {"cheque by identification", chequeLookupStatement()},
        {"insert return item", host::custodyReturnItemInsertStatement()},
        // Payables occurrences.
        {"occurrence list", list},
        {"occurrence modify",
         lines({"update /*PRG #6378*/ nexor_fin.ocorrencia_pagar", "set",
                "DESCRICAO = :\"Descrição\", COMPLEMENTO = :\"Complemento\", TIPO_COMPLEMENTO = :\"Tipo Complemento\",",
                "ATUALIZA_TITULO = :\"Atualiza Titulo\", CAMPO_MODIFICACAO = :\"Campo Modificação\",",
                "TIPO_MODIFICACAO = :\"Tipo Modificação\", NECESSITA_APROVACAO = :NECESSITA_APROVACAO,",
                "CONTABILIZAR = :CONTABILIZAR, ID_HISTORICO = :ID_HISTORICO, CODIGO_EMPENHO = :\"Empenho\",",
                "OPERACAO = :\"Operação\", UTILIZA_PERMISSAO_USUARIO = :UTILIZA_PERMISSAO_USUARIO", "where",
                "ID_OCORRENCIA_PAGAR = :OLD_ID_OCORRENCIA_PAGAR"})},
        {"occurrence insert",
         lines({"insert /*PRG #6378*/ into nexor_fin.ocorrencia_pagar",
                "(ID_OCORRENCIA_PAGAR, DESCRICAO, COMPLEMENTO, TIPO_COMPLEMENTO, ATUALIZA_TITULO, CAMPO_MODIFICACAO,",
                " TIPO_MODIFICACAO, NECESSITA_APROVACAO, CONTABILIZAR, ID_HISTORICO, CODIGO_EMPENHO, OPERACAO,",
                " UTILIZA_PERMISSAO_USUARIO)", "values",
                "(:ID_OCORRENCIA_PAGAR, :\"Descrição\", :\"Complemento\", :\"Tipo Complemento\", :\"Atualiza Titulo\",",
                " :\"Campo Modificação\", :\"Tipo Modificação\", :NECESSITA_APROVACAO, :CONTABILIZAR, :ID_HISTORICO,",
                " :\"Empenho\", :\"Operação\", :UTILIZA_PERMISSAO_USUARIO)"})},
        {"occurrence delete",
         lines({"delete /*PRG #6378*/ from nexor_fin.ocorrencia_pagar", "where", "ID_OCORRENCIA_PAGAR = :OLD_ID_OCORRENCIA_PAGAR"})},
        {"history id before post",
         lines({" Select /*PRG #6378*/ id_historico from nexor_fis.historico ", "  where codigo_historico = :codigo_historico  "})},
        {"permitted users", lines({"select *", " from nexor_fin.ocorrencia_pagar_usuario", "where id_ocorrencia_pagar = :id_ocorrencia_pagar"})},
        {"commitment check", commitmentCheck("   And p.codigo_empenho = :codigo_empenho ", false)},
        {"commitment check, unified chart", commitmentCheck("   And p.codigo_empenho = :codigo_empenho ", true)},
        {"commitment lookup", commitmentCheck("   And p.descricao like :WordSearch", false)},
        {"commitment lookup, unified chart", commitmentCheck("   And p.descricao like :WordSearch", true)},
        {"history check", lines({" select /*PRG #6379*/ id_historico from nexor_fis.historico ", "  where codigo_historico = :codigo_historico "})},
        {"history lookup", historyLookup()},
        {"user lookup", userLookupStatement()},
        {"add permitted user",
         lines({"insert into nexor_fin.ocorrencia_pagar_usuario", "(ID_OCORRENCIA_PAGAR_USUARIO, USUARIO, ID_OCORRENCIA_PAGAR)", "values",
                "(NEXOR_FIN.SQ_OCORRENCIA_PAGAR_USUARIO.NEXTVAL, :USUARIO, :ID_OCORRENCIA_PAGAR)"})},
        {"remove permitted user",
         lines({"DELETE nexor_fin.ocorrencia_pagar_usuario", " WHERE ID_OCORRENCIA_PAGAR_USUARIO = :ID_OCORRENCIA_PAGAR_USUARIO"})},
        // Record list window.
        {"permission flags",
         "SELECT NVL(nexor.pkg_nexor.get_NO_INSERT,0) NO_INSERT, NVL(nexor.pkg_nexor.get_NO_UPDATE,0) NO_UPDATE, "
         "NVL(nexor.pkg_nexor.get_NO_DELETE,0) NO_DELETE from DUAL"},
        {"title click ascending", orderedByTitle(list, " ASC /* ORDER ASC */")},
        {"title click descending", orderedByTitle(list, " DESC /* ORDER DESC */")},
        {"re-read current row", "SELECT * FROM ( " + list + " )\n WHERE ID_OCORRENCIA_PAGAR = :pChaveUnica"},
        {"harmless modify", "UPDATE DUAL SET DUMMY = DUMMY"},
        // Filter builder.
        {"filter test", filtered(kCompanyBase, " where ( \"CODIGO\" = 10) and 1 = 0/* Clausula ORDER BY */ order by CODIGO,\"NOME\" desc")},
        {"filter result", filtered(kCompanyBase, " where ( \"CODIGO\" = 10)/* Clausula ORDER BY */ order by CODIGO,\"NOME\" desc")},
        {"filter without criterion", filtered(kCompanyBase, " where 1 = 0")},
        {"filter without anything", filtered(kCompanyBase, "")},
        {"filter by date", filtered(lines({"select i.*,", "       substr(i.descricao_erro, 1, 250) descricao",
                                          "  from nexor_fis.inconsistencia_contabilizacao i"}),
                                    " where ( \"DATA\" = TO_DATE('05/03/2024', 'DD-MM-YYYY')) and 1 = 0")},
        {"filter by quoted text", filtered(kCompanyBase, " where ( \"NOME\" like 'D''AVILA%') and 1 = 0")},
        {"filter by period", filtered(kCompanyBase, " where ( \"CODIGO\" BETWEEN 1 AND 5 OR \"NOME\" BETWEEN '' AND '') and 1 = 0")},
        {"filter with extra condition", filtered(kCompanyBase, " where (( \"NOME\" like '%AB%' )) AND (CODIGO > 0) and 1 = 0")},
        {"filter over the occurrence list",
         filtered(list, " where ( \"Descrição\" like 'D''AVILA%' AND  \"Empenho\" = 3)/* Clausula ORDER BY */ order by "
                        "ID_OCORRENCIA_PAGAR,\"Descrição Empenho\" desc")},
        // Lookup search dialog ordering.
        {"lookup ordered", historyLookup().replace(" where descricao", " where  descricao") + " order by \"Código\" ASC /* ORDER ASC */"},
        {"lookup ordered descending",
         " Select /*PRG #6379*/ descricao \"Descrição\", \r\n        codigo_historico \"Código\" \r\n   from nexor_fis.Historico       \r\n"
         "   where descricao like :WordSearch order by \"Código\" DESC /* ORDER DESC */"},
        {"user lookup ordered", userLookupStatement() + " order by \"Usuário\" ASC /* ORDER ASC */"},
        // Multi-select lookup.
        {"multi-select base", multiSelectLookup(kCommitmentBase, QString(), QString())},
        {"multi-select search, active rows",
         multiSelectLookup(kCommitmentBase, "WHERE Upper(\"NOME\") LIKE '%AB%' ", " AND ATIVO = 1 ")},
        {"multi-select search, inactive rows",
         multiSelectLookup(kCommitmentBase, "WHERE Lower(\"NOME\") LIKE 'ab%' ", " AND ATIVO = 0 ")},
        {"multi-select search, all rows", multiSelectLookup(kCommitmentBase, "WHERE \"NOME\" LIKE '%D''AVILA' ", "")},
        // Column-search lookups.
        {"column search base", columnSearchLookup("select descricao NOME, codigo_empenho \"Código\", ROWID\n from nexor_ger.empenho",
                                                  QString(), "ORDER BY \"NOME\"")},
        {"column search", columnSearchLookup("select descricao NOME, codigo_empenho \"Código\" from nexor_ger.empenho",
                                             "WHERE Upper(\"NOME\") LIKE '%AB%' ", "ORDER BY \"Código\"")},
        {"column search by comparison",
         columnSearchLookup("select descricao NOME, codigo_empenho \"Código\" from nexor_ger.empenho", "WHERE \"Código\" >= '10' ", "")},
        {"column search, quote in value",
         columnSearchLookup("select descricao NOME, codigo_empenho \"Código\" from nexor_ger.empenho", "WHERE \"NOME\" <> 'D''AVILA' ",
                            "ORDER BY \"NOME\"")},
    };
}

} // namespace nexor::testing
