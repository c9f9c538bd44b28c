/*
 * Collects, under short names, the SQL text that the module's statement builders produce for fixed
 * inputs. Most builders return line lists, which lines() joins with newlines. Text that is fed
 * back into an ordering builder (title clicks, lookup ordering, current row) is first joined with
 * CR LF, as a query holds it. Some entries are built from others: a descending entry reorders its
 * ascending one, and the date filter wraps the inconsistency list. The two local helpers assemble
 * lookup text by starting from a base and applying only the replacements whose arguments are
 * given.
 */
#include "support/module_statements.h"

#include "core/text_lines.h"
#include "module/custody/return_file_reader.h"
#include "module/errors/error_window.h"
#include "module/errors/inconsistency_window.h"
#include "module/framework/registers/list_window.h"
#include "module/framework/filter/filter_window.h"
#include "module/framework/lookups/lookup_search.h"
#include "module/framework/registers/permission_flags.h"
#include "module/framework/lookups/report_lookup_statement.h"
#include "module/framework/lookups/title_ordering.h"
#include "module/occurrences/occurrence_statements.h"
#include "module/session/data_module.h"
#include "module/session/database_routines.h"

#include <QStringList>

namespace nexor::testing {

namespace {

using namespace nexor::patch;

// No separator after the last line; {"a", "b"} gives "a\nb".
QString lines(const QStringList &list) { return list.join(u'\n'); }

// A statement as a query holds it once set: every line followed by CR LF.
QString asQueryText(const QStringList &list) { return joinedWithCrLf(list); }

// Statements of callers that the module's generic windows work on.
const QString kCompanyBase = QStringLiteral("select codigo_empresa CODIGO, razao_social NOME from nexor_fis.empresa");
// Spans two lines and carries SEL and ativo. It is the base of every multi-select entry and the
// text activeColumn is derived from.
const QString kCommitmentBase = QStringLiteral("select 0 SEL, descricao NOME, codigo_empenho \"Código\", ativo\n  from nexor_ger.empenho");
// One line with only the two columns, used by the column-search entries except the base one.
const QString kCommitmentColumns = QStringLiteral("select descricao NOME, codigo_empenho \"Código\" from nexor_ger.empenho");

// What the multi-select lookup sends for a search, with the line of the situation boxes.
QString multiSelectSearch(const QString &search, const std::optional<QString> &situation) {
    // The lines start from what baseLines derives from kCommitmentBase, with no search applied
    // yet.
    QStringList text = PesquisaReportStatement::baseLines(kCommitmentBase);
    // An empty search keeps the base search line; "multi-select base" passes empty text and no
    // situation.
    if (!search.isEmpty()) replaceSearchLine(text, search);
    // The situation line is appended last and only when given; std::nullopt adds nothing.
    if (situation) text << *situation;
    return lines(text);
}

// What a column-search lookup sends: its statement wrapped, then a search, then an ordering.
QString columnSearch(const QString &sql, const QString &orderField, const QString &search, const QString &clickedTitle) {
    // orderField is empty for the entries that pass none; only the base and quote-in-value entries
    // set it.
    QStringList text = wrappedStatement(sql, orderField);
    // Each replacement runs only for a non-empty argument. "column search base" passes both empty
    // and gets the wrapped statement alone; "column search" sets both.
    if (!search.isEmpty()) replaceSearchLine(text, search);
    // The ordering is applied after the search line, over text that already holds the search.
    if (!clickedTitle.isEmpty()) replaceOrderBy(text, clickedTitle);
    return lines(text);
}

} // namespace

// The newline-joined form; moduleStatements reuses it as the "occurrence list" entry.
QString occurrenceListStatement() { return lines(ocorrenciaPagarSelect()); }

// Reused as the "user lookup" entry.
QString userLookupStatement() { return lines(usuariosPermitidosPesquisa()); }

// Reused as the "cheque by identification" entry.
QString chequeLookupStatement() { return lines(ItemCustodiaDoChequeSql()); }

// rolePassword only reaches the "enable role" entry; every other statement is independent of it.
std::vector<ModuleStatement> moduleStatements(const QString &rolePassword) {
    // Newline-joined, for the plain "occurrence list" entry.
    const QString list = occurrenceListStatement();
    // The CR LF form is the input of the title-click, current-row and occurrence-list filter
    // entries, since those builders work on text as a query holds it.
    const QString listText = asQueryText(ocorrenciaPagarSelect());
    // One click on the Descrição title. The descending entry applies TituloSql to this result
    // again with the same title.
    const QString ascending = TF_EntryGrid2::TituloSql(listText, QStringLiteral("Descrição"));
    // CR LF form of the history lookup, the input orderedByTitle takes.
    const QString historyLookupText = asQueryText(historicoPesquisa());
    // "lookup ordered descending" orders this result again by Código, just as the title-click pair
    // does.
    const QString lookupAscending = orderedByTitle(historyLookupText, QStringLiteral("Código"));
    // Used both as its own entry and as the base statement of "filter by date".
    const QString inconsistencies = lines(TF_ProcessarContabilizacaoInconsistencia::InconsistenciaSql());
    // Computed once from kCommitmentBase with an empty first argument and shared by the three
    // multi-select searches. These differ in the two activeFilterLine flags: (true, false),
    // (false, true) and (true, true).
    const QString activeColumn = PesquisaReportStatement::activeColumn(QString(), kCommitmentBase);
    // Entries are grouped by the module part that builds them. The filter entries reuse
    // kCompanyBase with different criteria and orderings, and the last FiltroSql argument, true or
    // false, separates the "test" variant from the "result" variant of the same filter.
    return {
        // Session hand-over and company.
        {"set company", TDataModule_Library::SetEmpresaSql()},
        {"read hand-over rows", lines(LeParametrosSessaoSql())},
        {"delete hand-over rows", lines(ApagaParametrosSessaoSql())},
        {"enable role", TDataModule_Library::SetRoleSql(rolePassword)},
        {"national language", TDataModule_Library::SetNlsSql()},
        // Shared routines.
        {"server clock", lines(GetDataServidorSql())},
        {"current company", lines(GetEmpresaAtualSql())},
        {"company name", lines(GetNomeEmpresaSql())},
        {"company logo", lines(GetLogotipoEmpresaSql())},
        {"next occurrence id", lines(GetProximoSequencialSql(QStringLiteral("nexor_fin.sq_ocorrencia_pagar")))},
        {"next return item id", lines(GetProximoSequencialSql(SequenciaRetornoItem()))},
        {"value by key", lines(GetValorCampoSql(QStringLiteral("nexor_ger.empenho"), QStringLiteral("descricao"),
                                                QStringLiteral("codigo_empenho"), QString()))},
        {"value by key and condition", lines(GetValorCampoSql(QStringLiteral("nexor_fis.historico"), QStringLiteral("descricao"),
                                                              QStringLiteral("codigo_historico"), QStringLiteral("id_historico > 0")))},
        {"configuration value", lines(GetConfiguracaoSql(QStringLiteral("plano_contas_unificado")))},
        // Error reporting.
        {"record inconsistencies", TF_Erro::GravaInconsistenciaSql()},
        {"reset inconsistencies", TF_Erro::ZeraInconsistenciaSql()},
        {"list inconsistencies", inconsistencies},
        {"error message", TF_Erro::MensagemErroSql()},
        // Cheque custody.
        {"remittance cheques", custodyRemittanceStatement()},
        {"return item by id", lines(ItemCustodiaPorIdSql())},
        {"earlier imports", lines(ImportacoesAnterioresSql())},
        {"cheque by identification", chequeLookupStatement()},
        {"insert return item", host::custodyReturnItemInsertStatement()},
        // Payables occurrences.
        {"occurrence list", list},
        {"occurrence modify", lines(ocorrenciaPagarModify())},
        {"occurrence insert", lines(ocorrenciaPagarInsert())},
        {"occurrence delete", lines(ocorrenciaPagarDelete())},
        {"history id before post", lines(historicoDaOcorrencia())},
        {"permitted users", lines(usuariosDaOcorrencia())},
        {"commitment check", lines(empenhoValido(0))},
        {"commitment check, unified chart", lines(empenhoValido(1))},
        {"commitment lookup", lines(empenhoPesquisa(0))},
        {"commitment lookup, unified chart", lines(empenhoPesquisa(1))},
        {"history check", lines(historicoValido())},
        {"history lookup", lines(historicoPesquisa())},
        {"user lookup", userLookupStatement()},
        {"add permitted user", lines(usuarioDaOcorrenciaInsert())},
        {"remove permitted user", lines(usuarioDaOcorrenciaDelete())},
        // Record list window.
        {"permission flags", PermissionFlags::sql()},
        {"title click ascending", ascending},
        {"title click descending", TF_EntryGrid2::TituloSql(ascending, QStringLiteral("Descrição"))},
        {"re-read current row", lines(TF_EntryGrid2::LinhaAtualSql(listText, QStringLiteral("ID_OCORRENCIA_PAGAR")))},
        {"harmless modify", TF_EntryGrid2::AtualizacaoInofensivaSql()},
        // Filter builder.
        {"filter test", TF_FiltroGlobal::FiltroSql(kCompanyBase, QStringLiteral("( \"CODIGO\" = 10)"), QStringLiteral("CODIGO,\"NOME desc\""), true)},
        {"filter result", TF_FiltroGlobal::FiltroSql(kCompanyBase, QStringLiteral("( \"CODIGO\" = 10)"), QStringLiteral("CODIGO,\"NOME desc\""), false)},
        {"filter without criterion", TF_FiltroGlobal::FiltroSql(kCompanyBase, QString(), QString(), true)},
        {"filter without anything", TF_FiltroGlobal::FiltroSql(kCompanyBase, QString(), QString(), false)},
        {"filter by date", TF_FiltroGlobal::FiltroSql(inconsistencies, QStringLiteral("( \"DATA\" = TO_DATE('05/03/2024', 'DD-MM-YYYY'))"),
                                                      QString(), true)},
        {"filter by quoted text", TF_FiltroGlobal::FiltroSql(kCompanyBase, QStringLiteral("( \"NOME\" like 'D''AVILA%')"), QString(), true)},
        {"filter by period", TF_FiltroGlobal::FiltroSql(kCompanyBase, QStringLiteral("( \"CODIGO\" BETWEEN 1 AND 5 OR \"NOME\" BETWEEN '' AND '')"),
                                                        QString(), true)},
        {"filter with extra condition", TF_FiltroGlobal::FiltroSql(kCompanyBase, QStringLiteral("(( \"NOME\" like '%AB%' )) AND (CODIGO > 0)"),
                                                                   QString(), true)},
        {"filter over the occurrence list",
         TF_FiltroGlobal::FiltroSql(listText, QStringLiteral("( \"Descrição\" like 'D''AVILA%' AND  \"Empenho\" = 3)"),
                                    QStringLiteral("ID_OCORRENCIA_PAGAR,\"Descrição Empenho desc\""), false)},
        // Lookup search dialog ordering.
        {"lookup ordered", lookupAscending},
        {"lookup ordered descending", orderedByTitle(lookupAscending, QStringLiteral("Código"))},
        {"user lookup ordered", orderedByTitle(asQueryText(usuariosPermitidosPesquisa()), QStringLiteral("Usuário"))},
        // Multi-select lookup.
        {"multi-select base", multiSelectSearch(QString(), std::nullopt)},
        {"multi-select search, active rows",
         multiSelectSearch(searchLine(CaseMode::Maiuscula, QStringLiteral("ab"), QStringLiteral("NOME"), QStringLiteral("Contendo")),
                           PesquisaReportStatement::activeFilterLine(activeColumn, true, false))},
        {"multi-select search, inactive rows",
         multiSelectSearch(searchLine(CaseMode::Minuscula, QStringLiteral("AB"), QStringLiteral("NOME"), QStringLiteral("Iniciado")),
                           PesquisaReportStatement::activeFilterLine(activeColumn, false, true))},
        {"multi-select search, all rows",
         multiSelectSearch(searchLine(CaseMode::Identico, QStringLiteral("D'AVILA"), QStringLiteral("NOME"), QStringLiteral("Finalizado")),
                           PesquisaReportStatement::activeFilterLine(activeColumn, true, true))},
        // Column-search lookups.
        {"column search base",
         columnSearch(QStringLiteral("select descricao NOME, codigo_empenho \"Código\", ROWID\n from nexor_ger.empenho"), QStringLiteral("NOME"),
                      QString(), QString())},
        {"column search", columnSearch(kCommitmentColumns, QString(),
                                       searchLine(CaseMode::Maiuscula, QStringLiteral("ab"), QStringLiteral("NOME"), QStringLiteral("Contendo")),
                                       QStringLiteral("Código"))},
        {"column search by comparison",
         columnSearch(kCommitmentColumns, QString(), searchLine(CaseMode::Identico, QStringLiteral("10"), QStringLiteral("Código"), QStringLiteral(">=")),
                      QString())},
        {"column search, quote in value",
         columnSearch(kCommitmentColumns, QStringLiteral("NOME"),
                      searchLine(CaseMode::Identico, QStringLiteral("D'AVILA"), QStringLiteral("NOME"), QStringLiteral("<>")), QString())},
    };
}

} // namespace nexor::testing
