// The before-post step of the occurrence register: which stored codes it derives from the
// descriptions the detail window edits, and what it clears; and the code tables it uses
// against the descriptions the list statement shows.

#include "module/occurrences/occurrence_codes.h"
#include "module/occurrences/occurrence_statements.h"
#include "support/erp_fixture.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace nexor::patch;
namespace f = nexor::patch::ocorrencia;

namespace {

// Plain C strings, so the expected tables are written out apart from the register's own tables.
struct Pair {
    const char *code;
    const char *description;
};
using Pairs = std::vector<Pair>;

// The codes and what the register calls them, in the order the detail window offers them.
const Pairs kComplementTypes{{"D", "Data"}, {"N", "Número"}, {"C", "Caracter"}, {"V", ""}};
// "N" with an empty description stands for no title field, which no list item offers.
const Pairs kTitleFields{{"D", "Data Vencimento"},
                         {"V", "Valor Título"},
                         {"A", "Abatimento"},
                         {"O", "Vencimento Original"},
                         {"L", "Empresa Local"},
                         {"T", "Espécie Título"},
                         {"B", "Observação"},
                         {"M", "Multa"},
                         {"I", "Mora Diária"},
                         {"P", "Despesas"},
                         {"U", "Número Título"},
                         {"X", "Taxa de Boleto"},
                         {"E", "Data Emissão"},
                         {"R", "Número Título Banco"},
                         {"S", "Data Desconto"},
                         {"G", "Pagamento Antecipado Liberado"},
                         {"N", ""}};
const Pairs kModificationTypes{{"U", "Sobrepor"}, {"A", "Somar"}, {"S", "Subtrair"}, {"N", ""}};

// "D=Data; N=Número; ..."
template <typename Table>
std::string text(const Table &table) {
    // Every entry appends "code=description; ", so a difference in order, code or description
    // changes the string, and a failure prints both whole tables side by side.
    std::string out;
    for (const auto &entry : table) out += std::string(entry.code) + '=' + entry.description + "; ";
    return out;
}

TEST(OccurrenceCodes, TheTablesHoldTheRegistersCodesInOrder) {
    EXPECT_EQ(text(complementTypes()), text(kComplementTypes));
    EXPECT_EQ(text(titleFields()), text(kTitleFields));
    EXPECT_EQ(text(modificationTypes()), text(kModificationTypes));
}

// The detail window turns the description the list statement shows back into the code through
// the tables: for every code, the list's DECODE and the table must name it alike.
class OccurrenceListDescriptions : public ErpFixture {};

// Each row names the stored column, the field under which the list statement shows its
// description, and the table that must agree with that description.
TEST_F(OccurrenceListDescriptions, AreTheTablesDescriptions) {
    nexor::erp::ErpSession &session = open(demoDatabase());
    const struct {
        const char *column;
        const QString &shown;
        const std::vector<CodeDescription> &table;
    } lists[] = {
        {"tipo_complemento", f::DescricaoTipoComplemento, complementTypes()},
        {"campo_modificacao", f::DescricaoCampoModificacao, titleFields()},
        {"tipo_modificacao", f::DescricaoTipoModificacao, modificationTypes()},
    };
    // The statement is built from the lines ocorrenciaPagarSelect returns, joined by newlines, and
    // opened once.
    auto list = session.query(ocorrenciaPagarSelect().join(u'\n'));
    for (const auto &l : lists) {
        for (const CodeDescription &c : l.table) {
            // The code is written straight into occurrence 1 by SQL, bypassing the window, so only
            // the list statement's decoding is under test.
            exec(session, QStringLiteral("UPDATE nexor_fin.ocorrencia_pagar SET %1 = '%2' WHERE id_ocorrencia_pagar = 1")
                              .arg(QLatin1String(l.column), QLatin1String(c.code)));
            // Closing and reopening runs the statement again, so the row reflects the code just
            // stored.
            list->close();
            list->open();
            // ASSERT stops here, because if occurrence 1 is not the first row the description
            // compared would belong to another occurrence.
            ASSERT_EQ(list->fieldByName(f::ID_OCORRENCIA_PAGAR).asInteger(), 1);
            // For codes with an empty description, such as "N", the list must show an empty
            // string.
            EXPECT_EQ(list->fieldByName(l.shown).asString(), QString::fromUtf8(c.description)) << l.column << " = " << c.code;
        }
    }
}

// A row as read, with stored codes that no description produces, so that a kept code shows.
QMap<QString, QVariant> storedRow() {
    // The codes x, y and z match no description, so a code that survives shows it was not
    // assigned; the accounting fields are all non-null, so clearing them shows.
    return {
        {f::TipoComplemento, "x"},  {f::CampoModificacao, "y"},  {f::TipoModificacao, "z"},
        {f::DescricaoAtualizaTitulo, "kept"}, {f::Empenho, 32101}, {f::ID_HISTORICO, 3},
        {f::Operacao, "C"},         {f::Historico, 103},         {f::DescricaoHistorico, "Descontos obtidos"},
        {f::DescricaoEmpenho, "Descontos"},
    };
}

// Builds the stored row, sets the two boxes the input carries, then applies the derived
// assignments in order, so any field not assigned keeps its stored value.
QString outcome(const OccurrenceDescriptions &input) {
    QMap<QString, QVariant> row = storedRow();
    row[f::AtualizaTitulo] = input.atualizaTitulo;
    row[f::CONTABILIZAR] = input.contabilizar;
    const DerivedCodes derived = deriveOccurrenceCodes(input);
    for (const FieldAssignment &a : derived.assignments) row[a.field] = a.value;
    // cleared needs all six accounting fields null, and kept needs only the commitment and history
    // codes unchanged; anything else is reported as mixed.
    const bool cleared = row[f::Empenho].isNull() && row[f::ID_HISTORICO].isNull() && row[f::Operacao].isNull() &&
                         row[f::Historico].isNull() && row[f::DescricaoHistorico].isNull() && row[f::DescricaoEmpenho].isNull();
    const bool untouched = row[f::Empenho] == 32101 && row[f::Historico] == 103;
    return QStringList{row[f::DescricaoComplemento].toString(), row[f::AtualizaTitulo].toString(),
                       row[f::DescricaoAtualizaTitulo].toString(), row[f::TipoComplemento].toString(),
                       row[f::CampoModificacao].toString(), row[f::TipoModificacao].toString(),
                       row[f::CONTABILIZAR].toString(),
                       cleared ? "cleared" : untouched ? "kept" : "mixed", derived.lookUpHistory ? "lookup" : "no lookup"}
        .join(" | ");
}

// Inputs in order: complement, title update, accounting, then the descriptions of complement type,
// title field and modification type.
TEST(OccurrenceCodes, BeforePostDerivation) {
    const QVariant null;
    const struct {
        const char *why;
        OccurrenceDescriptions input;
        // For example, complement 0 gives "Não", title update 0, the text "kept" left alone, codes
        // V, N and N, accounting 0 and cleared, whatever the descriptions say.
        const char *expected;  // complement text | updates title | its text | type | field | modification | accounted | accounting | history
    } cases[] = {
        {"no complement resets every code and the accounting",
         {0, 1, 1, "Número", "Multa", "Somar"}, "Não | 0 | kept | V | N | N | 0 | cleared | no lookup"},
        {"an empty complement counts as 0", {null, 1, 1, "Data", "Multa", "Somar"}, "Não | 0 | kept | V | N | N | 0 | cleared | no lookup"},
        {"complement without title update keeps its type", {1, 0, 1, "Número", "Multa", "Somar"},
         "Sim | 0 | Não | N | N | N | 0 | cleared | no lookup"},
        {"complement and title update, accounted", {1, 1, 1, "Caracter", "Observação", "Sobrepor"},
         "Sim | 1 | Sim | C | B | U | 1 | kept | lookup"},
        {"not accounted clears commitment, history and side", {1, 1, 0, "Data", "Data Vencimento", "Subtrair"},
         "Sim | 1 | Sim | D | D | S | 0 | cleared | no lookup"},
        {"empty accounting counts as 0", {1, 1, null, "Data", "Multa", "Somar"}, "Sim | 1 | Sim | D | M | A |  | cleared | no lookup"},
        {"numbers compare as numbers", {1.0, 1.0, 2, "Data", "Despesas", "Somar"}, "Sim | 1 | Sim | D | P | A | 2 | kept | lookup"},
        {"empty title field gives an empty code; empty modification keeps the stored one", {1, 1, 1, "", "", ""},
         "Sim | 1 | Sim |  |  | z | 1 | kept | lookup"},
        {"an unknown title field gives its first letter, trimmed", {1, 1, 1, " Data", "Zebra", "somar"},
         "Sim | 1 | Sim |  | Z | z | 1 | kept | lookup"},
        {"texts compare exactly", {1, 1, 1, "Data", "despesas", "Somar"}, "Sim | 1 | Sim | D | d | A | 1 | kept | lookup"},
    };
    // On failure the case's why string names the rule broken.
    for (const auto &c : cases) EXPECT_EQ(outcome(c.input).toStdString(), c.expected) << c.why;
}

// Saving without touching the lists keeps every code: each description the list query makes
// maps back to its own code.
TEST(OccurrenceCodes, EveryDescriptionMapsBackToItsCode) {
    // Entries with an empty description are skipped, because no list item shows them and so the
    // user can never pick them.
    for (const Pair &field : kTitleFields) {
        if (!*field.description) continue;
        for (const Pair &modification : kModificationTypes) {
            if (!*modification.description) continue;
            // Complement, title update and accounting are all on, with the complement type fixed
            // at "Número", so only the two descriptions vary.
            const DerivedCodes derived = deriveOccurrenceCodes({1, 1, 1, "Número", QString::fromUtf8(field.description),
                                                                QString::fromUtf8(modification.description)});
            QMap<QString, QVariant> row;
            for (const FieldAssignment &a : derived.assignments) row[a.field] = a.value;
            EXPECT_EQ(row[f::CampoModificacao].toString(), QString::fromLatin1(field.code)) << field.description;
            EXPECT_EQ(row[f::TipoModificacao].toString(), QString::fromLatin1(modification.code)) << modification.description;
        }
    }
    // Empty descriptions are left out of the lists: 17 title fields minus "N" give 16, and the
    // four complement types minus "V" give three.
    EXPECT_EQ(descriptionsOf(titleFields()).size(), 16);
    EXPECT_EQ(descriptionsOf(complementTypes()), (QStringList{"Data", "Número", "Caracter"}));
    EXPECT_EQ(descriptionsOf(modificationTypes()), (QStringList{"Sobrepor", "Somar", "Subtrair"}));
}

} // namespace
