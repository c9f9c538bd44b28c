/*
 * Inserts the forty demo clients into NEXOR_FIN.CLIENTE, one row per entry of a fixed list. Each
 * row gets a code from the entry's position, the entry's name, a generated CPF or CNPJ and a
 * person type. One prepared insert is reused for every row with new parameter values. The
 * documents come from a generator seeded with a fixed number, so the rows repeat from run to run
 * as long as the list and the order of draws stay unchanged.
 */
#include "core/db/query.h"
#include "erp/demo/demo_areas.h"
#include "erp/demo/demo_ids.h"
#include "erp/demo/demo_random.h"
#include "erp/demo/demo_statement.h"
#include "erp/demo/random_documents.h"

#include <iterator>

namespace nexor::erp::demo {

namespace {

// Decides both the document generated and the TIPO_PESSOA letter: Natural gives a CPF and F, Legal
// gives a CNPJ and J.
enum class Person { Natural, Legal };

// The name is UTF-8 and is converted with QString::fromUtf8 on insert, because many names carry
// accented letters.
struct Client {
    const char *name;
    Person person;
};

// CODIGO_CLIENTE is the position in this list, from 1.
constexpr Client kClients[] = {
    {"Ana Paula Ferreira", Person::Natural},
    {"Supermercado Bom Preço Ltda", Person::Legal},
    {"Antônio Carlos Ribeiro", Person::Natural},
    {"Beatriz Souza Lima", Person::Natural},
    {"Padaria e Confeitaria Flor de Lis Ltda", Person::Legal},
    {"Carlos Eduardo Martins", Person::Natural},
    {"Cláudia Regina Alves", Person::Natural},
    {"Auto Peças Rodovia Ltda ME", Person::Legal},
    {"Daniel Oliveira Santos", Person::Natural},
    {"Eliane Cristina Rocha", Person::Natural},
    {"Construtora Horizonte Ltda", Person::Legal},
    {"Fábio Henrique Costa", Person::Natural},
    {"Fernanda Gomes Pereira", Person::Natural},
    {"Farmácia Saúde Total Ltda", Person::Legal},
    {"Gustavo Almeida Nunes", Person::Natural},
    {"Helena Barbosa Teixeira", Person::Natural},
    {"Transportadora Rápido Sul Ltda", Person::Legal},
    {"João Batista de Moraes", Person::Natural},
    {"José Roberto Cardoso", Person::Natural},
    {"Restaurante Sabor Caseiro Ltda ME", Person::Legal},
    {"Juliana Mendes Araújo", Person::Natural},
    {"Luís Fernando Azevedo", Person::Natural},
    {"Agropecuária Vale Verde Ltda", Person::Legal},
    {"Márcia Helena Pires", Person::Natural},
    {"Marcos Vinícius Dias", Person::Natural},
    {"Distribuidora de Bebidas Serra Azul Ltda", Person::Legal},
    {"Maria da Conceição Silva", Person::Natural},
    {"Patrícia Lopes Monteiro", Person::Natural},
    {"Materiais de Construção Pedra Forte Ltda", Person::Legal},
    {"Paulo César Fonseca", Person::Natural},
    {"Renata Castro Vieira", Person::Natural},
    {"Papelaria Central Ltda ME", Person::Legal},
    {"Ricardo Tavares Campos", Person::Natural},
    {"Rodrigo Freitas Melo", Person::Natural},
    {"Açougue e Mercearia Boi Gordo Ltda", Person::Legal},
    {"Sônia Maria Correia", Person::Natural},
    {"Hortifruti Frutas da Estação Ltda", Person::Legal},
    {"Thiago Ramos Carvalho", Person::Natural},
    {"Posto de Combustíveis Estrela Ltda", Person::Legal},
    {"Vera Lúcia Nascimento", Person::Natural},
};

// Other areas pick clients by number from 1 to kClientCount; cheques, for instance, draw a random
// issuer in that range. Adding or removing an entry therefore needs that constant changed too, or
// this fails to compile.
static_assert(std::size(kClients) == kClientCount);

} // namespace

// The generator is shared across the loop, so the document a client receives depends on every
// entry before it. Reordering or inserting entries changes the documents of the clients that
// follow.
void insertClients(const QString &connectionName) {
    DemoRandom random(20'250'101);
    db::Query insert;
    prepareStatement(insert, connectionName,
                     "INSERT INTO nexor_fin.cliente (codigo_cliente, nome, cgc, tipo_pessoa)\n"
                     "VALUES (:codigo, :nome, :cgc, :tipo_pessoa)");
    // Incremented before use, so the first entry gets code 1, as the rule on kClients requires.
    int code = 0;
    for (const Client &client : kClients) {
        const bool natural = client.person == Person::Natural;
        insert.paramByName("codigo").setAsInteger(++code);
        insert.paramByName("nome").setAsString(QString::fromUtf8(client.name));
        insert.paramByName("cgc").setAsString(natural ? randomCpf(random) : randomCnpj(random));
        insert.paramByName("tipo_pessoa").setAsString(natural ? QStringLiteral("F") : QStringLiteral("J"));
        insert.execSql();
    }
}

} // namespace nexor::erp::demo
