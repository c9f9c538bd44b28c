#include "host/usage.h"

namespace nexor::host {

const QString &usageText() {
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
        "Sem --db, usa o banco de demonstração da pasta de dados do usuário, criado no primeiro uso.\n");
    return text;
}

} // namespace nexor::host
