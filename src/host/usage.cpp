/*
 * Holds the usage text that goes out with a usage error: one entry per way of calling nexor-host,
 * then the note on the default database.
 */
#include "host/usage.h"

namespace nexor::host {

const QString &usageText() {
    // The text is built once, on the first call, and every later call returns a reference to that
    // same string.
    static const QString text = QStringLiteral(
        "Uso:\n"
        "  nexor-host [--db ARQUIVO] [--user USUARIO] [--language 1|2|3]\n"
        "      abre a janela principal numa sessão do usuário (padrão NEXOR) com o módulo\n"
        "      carregado; --language é o idioma passado ao módulo (padrão 1)\n"
        "  nexor-host init-db ARQUIVO [--demo]\n"
        "      cria um banco de dados do ERP vazio (com --demo, com dados de demonstração)\n"
        "  nexor-host sql [--db ARQUIVO] [--user USUARIO] INSTRUCAO...\n"
        "      executa as instruções em ordem numa sessão; uma consulta lista suas linhas\n"
        "      separadas por tabulação sob os nomes das colunas; as demais mostram quantas\n"
        "      linhas alteraram\n"
        "  nexor-host remessa --db ARQUIVO --batch LOTE --out CAMINHO [--user USUARIO]\n"
        "      grava pelo módulo o arquivo de remessa de custódia de cheques do lote\n"
        "  nexor-host retorno --db ARQUIVO --account CONTA --file CAMINHO [--user USUARIO]\n"
        "      importa pelo módulo, numa transação, o arquivo de retorno de custódia da conta\n"
        "      corrente (SEQUENCIAL_CONTA_CORRENTE); mostra ID_CUSTODIA_CHEQUE_RETORNO=id e ITENS=n\n"
        "  nexor-host demo-retorno --db ARQUIVO --batch LOTE --out CAMINHO\n"
        "      grava o arquivo de retorno que o banco mandaria para o lote, para testar o retorno\n"
        "Sem --db, a janela principal e sql usam o banco de demonstração da pasta de dados do\n"
        "usuário, criado no primeiro uso.\n");
    return text;
}

} // namespace nexor::host
