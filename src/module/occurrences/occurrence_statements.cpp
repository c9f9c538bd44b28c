/*
 * Holds the SQL text, as lists of lines, for the payables occurrence register. It covers the list
 * select and the statements that write its rows, the code checks and searches behind the lookups
 * of commitments and histories, and the statements for the users allowed to use an occurrence.
 * Each function returns a new QStringList, and the caller binds the named parameters such as
 * :codigo_historico and :WordSearch. The write statements bind the select's quoted column aliases,
 * such as "Tipo Complemento". Renaming an alias in the select therefore means renaming it in the
 * modify and insert statements too.
 */
#include "module/occurrences/occurrence_statements.h"

namespace nexor::patch {

// The inner select joins history and commitment with Oracle (+) outer joins, so an occurrence with
// neither still lists, with null descriptions. Each decode turns a stored code into readable text,
// and any code it doesn't list gives ''. For example, atualiza_titulo 1 gives "Sim", and
// campo_modificacao V gives "Valor Título". The outer select orders the rows by id.
QStringList ocorrenciaPagarSelect() {
    return {
        QStringLiteral("select /*PRG #6378*/ *"),
        QStringLiteral(" from ("),
        QStringLiteral("select o.necessita_aprovacao NECESSITA_APROVACAO,"),
        QStringLiteral("       o.id_ocorrencia_pagar ID_OCORRENCIA_PAGAR,"),
        QStringLiteral("       o.descricao \"Descrição\","),
        QStringLiteral("       o.complemento \"Complemento\","),
        QStringLiteral("       o.tipo_complemento \"Tipo Complemento\","),
        QStringLiteral("       o.atualiza_titulo \"Atualiza Titulo\","),
        QStringLiteral("       o.campo_modificacao \"Campo Modificação\","),
        QStringLiteral("       o.tipo_modificacao \"Tipo Modificação\","),
        QStringLiteral("       decode(o.complemento, 0, 'Não', 1, 'Sim', '') \"Descrição Complemento\","),
        QStringLiteral("       decode(o.atualiza_titulo, 0, 'Não', 1, 'Sim', '') \"Descrição Atualiza Titulo\","),
        QStringLiteral("       decode(o.tipo_complemento, 'D', 'Data', 'N', 'Número', 'C', 'Caracter', '') \"Descrição Tipo Complemento\","),
        QStringLiteral("       decode(o.campo_modificacao, 'D', 'Data Vencimento', 'V', 'Valor Título', 'A', 'Abatimento',"),
        QStringLiteral("              'O', 'Vencimento Original', 'L', 'Empresa Local', 'T', 'Espécie Título',"),
        QStringLiteral("              'B', 'Observação', 'M', 'Multa', 'I', 'Mora Diária', 'P', 'Despesas',"),
        QStringLiteral("              'U', 'Número Título', 'X', 'Taxa de Boleto', 'E', 'Data Emissão',"),
        QStringLiteral("              'R', 'Número Título Banco', 'S', 'Data Desconto',"),
        QStringLiteral("              'G', 'Pagamento Antecipado Liberado', '') \"Descrição Campo Modificação\","),
        QStringLiteral("       decode(o.tipo_modificacao, 'U', 'Sobrepor', 'A', 'Somar', 'S', 'Subtrair', '') \"Descrição Tipo Modificação\","),
        QStringLiteral("       o.codigo_empenho \"Empenho\","),
        QStringLiteral("       e.descricao \"Descrição Empenho\","),
        QStringLiteral("       o.id_historico ID_HISTORICO,"),
        QStringLiteral("       h.codigo_historico \"Histórico\","),
        QStringLiteral("       h.descricao \"Descrição Histórico\","),
        QStringLiteral("       o.operacao \"Operação\","),
        QStringLiteral("       o.contabilizar CONTABILIZAR,"),
        QStringLiteral("       o.utiliza_permissao_usuario UTILIZA_PERMISSAO_USUARIO"),
        QStringLiteral("  from nexor_fin.ocorrencia_pagar o,"),
        QStringLiteral("       nexor_fis.historico h,"),
        QStringLiteral("       nexor_ger.empenho e"),
        QStringLiteral("where h.id_historico (+) = o.id_historico"),
        QStringLiteral("and e.codigo_empenho (+) = o.codigo_empenho"),
        QStringLiteral(")"),
        QStringLiteral("order by id_ocorrencia_pagar"),
    };
}

// The set list leaves out the id, and the where clause binds OLD_ID_OCORRENCIA_PAGAR. The typed
// history code and the descriptions are not columns here; the only history value stored is
// ID_HISTORICO.
QStringList ocorrenciaPagarModify() {
    return {
        QStringLiteral("update /*PRG #6378*/ nexor_fin.ocorrencia_pagar"),
        QStringLiteral("set"),
        QStringLiteral("DESCRICAO = :\"Descrição\", COMPLEMENTO = :\"Complemento\", TIPO_COMPLEMENTO = :\"Tipo Complemento\","),
        QStringLiteral("ATUALIZA_TITULO = :\"Atualiza Titulo\", CAMPO_MODIFICACAO = :\"Campo Modificação\","),
        QStringLiteral("TIPO_MODIFICACAO = :\"Tipo Modificação\", NECESSITA_APROVACAO = :NECESSITA_APROVACAO,"),
        QStringLiteral("CONTABILIZAR = :CONTABILIZAR, ID_HISTORICO = :ID_HISTORICO, CODIGO_EMPENHO = :\"Empenho\","),
        QStringLiteral("OPERACAO = :\"Operação\", UTILIZA_PERMISSAO_USUARIO = :UTILIZA_PERMISSAO_USUARIO"),
        QStringLiteral("where"),
        QStringLiteral("ID_OCORRENCIA_PAGAR = :OLD_ID_OCORRENCIA_PAGAR"),
    };
}

// All thirteen columns are bound from the row, including the id, which the list window's
// after-insert hook takes from a sequence.
QStringList ocorrenciaPagarInsert() {
    return {
        QStringLiteral("insert /*PRG #6378*/ into nexor_fin.ocorrencia_pagar"),
        QStringLiteral("(ID_OCORRENCIA_PAGAR, DESCRICAO, COMPLEMENTO, TIPO_COMPLEMENTO, ATUALIZA_TITULO, CAMPO_MODIFICACAO,"),
        QStringLiteral(" TIPO_MODIFICACAO, NECESSITA_APROVACAO, CONTABILIZAR, ID_HISTORICO, CODIGO_EMPENHO, OPERACAO,"),
        QStringLiteral(" UTILIZA_PERMISSAO_USUARIO)"),
        QStringLiteral("values"),
        QStringLiteral("(:ID_OCORRENCIA_PAGAR, :\"Descrição\", :\"Complemento\", :\"Tipo Complemento\", :\"Atualiza Titulo\","),
        QStringLiteral(" :\"Campo Modificação\", :\"Tipo Modificação\", :NECESSITA_APROVACAO, :CONTABILIZAR, :ID_HISTORICO,"),
        QStringLiteral(" :\"Empenho\", :\"Operação\", :UTILIZA_PERMISSAO_USUARIO)"),
    };
}

QStringList ocorrenciaPagarDelete() {
    // The delete removes the occurrence row by its key binding; the user rows of
    // ocorrencia_pagar_usuario are not touched here.
    return {
        QStringLiteral("delete /*PRG #6378*/ from nexor_fin.ocorrencia_pagar"),
        QStringLiteral("where"),
        QStringLiteral("ID_OCORRENCIA_PAGAR = :OLD_ID_OCORRENCIA_PAGAR"),
    };
}

// Gives id_historico for the history code bound to :codigo_historico. An unknown code returns no
// row.
QStringList historicoDaOcorrencia() {
    return {
        QStringLiteral(" Select /*PRG #6378*/ id_historico from nexor_fis.historico "),
        QStringLiteral("  where codigo_historico = :codigo_historico  "),
    };
}

namespace {

// The active financial commitments that meet the condition line; with the unified chart of
// accounts (flag 1) only those whose code is a leaf account.
QStringList empenhosAtivos(const QString &condicao, int planoContasUnificado) {
    // The condition line is spliced in right after the join, so it must begin with And. Active
    // financial commitments are gathered as distinct rows inside X. With flag 0 the result is
    // these ten lines.
    QStringList lines{
        QStringLiteral("SELECT distinct X.*  FROM( "),
        QStringLiteral(" SELECT /*PRG #6379*/ distinct p.descricao \"Descrição\", "),
        QStringLiteral("     p.Codigo_Empenho \"Código\" "),
        QStringLiteral(" FROM nexor_ger.empenho p, "),
        QStringLiteral("      nexor_ger.grupo_empenho g "),
        QStringLiteral(" WHERE p.codigo_grupo_empenho = g.codigo_grupo_empenho "),
        condicao,
        QStringLiteral("   And p.ativo = 1 "),
        QStringLiteral("   And p.tipo_empenho_financeiro = 1 "),
        QStringLiteral("     )X "),
    };
    // With flag 1, three lines join X to conta_contabil, where the commitment code must equal an
    // account and possui_filhos must return 0. This makes thirteen lines, and only leaf accounts
    // survive. The quoted alias "Código" must match the inner alias exactly, while the unquoted x
    // matches X.
    if (planoContasUnificado == 1)
        lines << QStringLiteral("     ,nexor_fis.conta_contabil cc") << QStringLiteral("      WHERE x.\"Código\" = cc.conta")
              << QStringLiteral("        AND nexor_fis.pkg_conta_contabil.possui_filhos(cc.codigo_conta_contabil) = 0");
    return lines;
}

} // namespace

QStringList empenhoValido(int planoContasUnificado) {
    // This check and the search share every filter for the same flag, so a code picked from the
    // search also passes the check.
    return empenhosAtivos(QStringLiteral("   And p.codigo_empenho = :codigo_empenho "), planoContasUnificado);
}

QStringList empenhoPesquisa(int planoContasUnificado) {
    // The search filters by description with like on :WordSearch and returns description and code
    // columns.
    return empenhosAtivos(QStringLiteral("   And p.descricao like :WordSearch"), planoContasUnificado);
}

QStringList historicoPesquisa() {
    // The history search applies no active filter; it only matches the description against
    // :WordSearch.
    return {
        QStringLiteral(" Select /*PRG #6379*/ descricao \"Descrição\", "),
        QStringLiteral("        codigo_historico \"Código\" "),
        QStringLiteral("   from nexor_fis.Historico       "),
        QStringLiteral("  where descricao like :WordSearch "),
    };
}

QStringList historicoValido() {
    // Gives the history id of a typed code, for the check made when the history edit is left. No
    // row means the code is unknown.
    return {
        QStringLiteral(" select /*PRG #6379*/ id_historico from nexor_fis.historico "),
        QStringLiteral("  where codigo_historico = :codigo_historico "),
    };
}

QStringList usuariosDaOcorrencia() {
    // Every user row listed for the occurrence bound to :id_occorrencia_pagar.
    return {
        QStringLiteral("select *"),
        QStringLiteral(" from nexor_fin.ocorrencia_pagar_usuario"),
        QStringLiteral("where id_ocorrencia_pagar = :id_ocorrencia_pagar"),
    };
}

QStringList usuariosPermitidosPesquisa() {
    // Candidates are database accounts in sys.user$ that were granted the role named in the
    // subquery. Users already listed for this occurrence are left out, so the same user cannot be
    // added twice through the search. The rest are filtered by name like :WordSearch.
    return {
        QStringLiteral(" SELECT name \"Usuário\" , user# \"Código\" "),
        QStringLiteral("   FROM sys.user$ "),
        QStringLiteral("  WHERE EXISTS ( SELECT * FROM sys.sysauth$ privs, sys.user$ role "),
        QStringLiteral("                  WHERE privs.grantee# = user$.user# "),
        QStringLiteral("                    AND privs.privilege# = role.user# "),
        QStringLiteral("                    AND role.name = 'NEXOR_USER' ) "),
        QStringLiteral("    AND name NOT IN ( SELECT usuario FROM nexor_fin.ocorrencia_pagar_usuario "),
        QStringLiteral("                       WHERE id_ocorrencia_pagar = :id_ocorrencia_pagar) "),
        QStringLiteral("    AND name like :WordSearch"),
    };
}

QStringList usuarioDaOcorrenciaInsert() {
    // The row key comes from NEXTVAL inside the statement, so the caller binds only USUARIO and
    // ID_OCORRENCIA_PAGAR.
    return {
        QStringLiteral("insert into nexor_fin.ocorrencia_pagar_usuario"),
        QStringLiteral("(ID_OCORRENCIA_PAGAR_USUARIO, USUARIO, ID_OCORRENCIA_PAGAR)"),
        QStringLiteral("values"),
        QStringLiteral("(NEXOR_FIN.SQ_OCORRENCIA_PAGAR_USUARIO.NEXTVAL, :USUARIO, :ID_OCORRENCIA_PAGAR)"),
    };
}

QStringList usuarioDaOcorrenciaDelete() {
    // The delete removes one user row by its own key, not by occurrence; Oracle accepts DELETE
    // without FROM.
    return {
        QStringLiteral("DELETE nexor_fin.ocorrencia_pagar_usuario"),
        QStringLiteral(" WHERE ID_OCORRENCIA_PAGAR_USUARIO = :ID_OCORRENCIA_PAGAR_USUARIO"),
    };
}

} // namespace nexor::patch
