/*
 * Holds the code tables of the occurrence window and the before-post derivation of stored codes.
 * Each table pairs a one-letter code with a description. descriptionsOf turns a table into
 * combo-box items, leaving out the entry with an empty description, which stands for "none".
 * deriveOccurrenceCodes reads the ticked boxes and the chosen descriptions of a row. It returns
 * field assignments in order: the codes the descriptions map to and null for the accounting fields
 * that no longer apply. It also returns whether the history id must still be looked up.
 */
#include "module/occurrences/occurrence_codes.h"

#include "core/text.h"

#include <QStringList>

namespace nexor::patch {

namespace {

// A number field as the step compares it: an empty field counts as 0.
double numberOf(const QVariant &value) { return value.isNull() ? 0 : value.toDouble(); }

// The first character of a description with blanks trimmed: the code the description starts with.
QString firstLetterOf(const QString &description) { return trimBlanks(QStringView(description).left(1)); }

// A table entry wins over the first letter: "Vencimento Original" gives "O" and "Número Título"
// gives "U". Text that is in no entry falls back to its first letter.
QString codeOfTitleField(const QString &description) {
    // Every description of the table maps to its code; for "Data Vencimento", "Valor Título",
    // "Abatimento" and "Multa" the code is their first letter, as for any other text.
    for (const CodeDescription &entry : titleFields())
        if (*entry.description && description == QString::fromUtf8(entry.description)) return QString::fromLatin1(entry.code);
    return firstLetterOf(description);
}

} // namespace

const std::vector<CodeDescription> &complementTypes() {
    // "V" has no description, so it never shows in the drop-down list; it is the code stored when
    // there is no complement.
    static const std::vector<CodeDescription> table{{"D", "Data"}, {"N", "Número"}, {"C", "Caracter"}, {"V", ""}};
    return table;
}

const std::vector<CodeDescription> &titleFields() {
    static const std::vector<CodeDescription> table{
        {"D", "Data Vencimento"}, {"V", "Valor Título"},        {"A", "Abatimento"},      {"O", "Vencimento Original"},
        {"L", "Empresa Local"},   {"T", "Espécie Título"},      {"B", "Observação"},      {"M", "Multa"},
        {"I", "Mora Diária"},     {"P", "Despesas"},            {"U", "Número Título"},   {"X", "Taxa de Boleto"},
        {"E", "Data Emissão"},    {"R", "Número Título Banco"}, {"S", "Data Desconto"},   {"G", "Pagamento Antecipado Liberado"},
        {"N", ""},
    };
    return table;
}

const std::vector<CodeDescription> &modificationTypes() {
    static const std::vector<CodeDescription> table{{"U", "Sobrepor"}, {"A", "Somar"}, {"S", "Subtrair"}, {"N", ""}};
    return table;
}

// Keeps the table's order and skips only empty descriptions.
QStringList descriptionsOf(const std::vector<CodeDescription> &table) {
    QStringList descriptions;
    for (const CodeDescription &entry : table)
        if (*entry.description) descriptions << QString::fromUtf8(entry.description);
    return descriptions;
}

// Boxes compare as numbers, with an empty value counting as 0. Example: complement 1, title update
// 1, "Somar" assigns "Sim", the type's first letter, "Sim", the field code and then "A". If the
// modification description matches no entry, TipoModificacao gets no assignment and keeps its
// stored value. With complement 0 the six fields are reset, the six accounting fields are cleared
// and lookUpHistory is false.
DerivedCodes deriveOccurrenceCodes(const OccurrenceDescriptions &row) {
    using namespace ocorrencia;
    DerivedCodes derived;
    auto assign = [&derived](const QString &field, const QVariant &value) { derived.assignments.push_back({field, value}); };
    const QString none = QStringLiteral("N");
    // The row stays accounted only if complement and title update are both 1 as well.
    bool accounted = numberOf(row.contabilizar) != 0;
    if (numberOf(row.complemento) != 1) {
        assign(DescricaoComplemento, QStringLiteral("Não"));
        assign(AtualizaTitulo, 0);
        assign(TipoComplemento, QStringLiteral("V"));
        assign(CampoModificacao, none);
        assign(TipoModificacao, none);
        assign(CONTABILIZAR, 0);
        accounted = false;
    } else {
        assign(DescricaoComplemento, QStringLiteral("Sim"));
        // "Data", "Número" and "Caracter" start with their codes D, N and C, so the first letter
        // is enough here.
        assign(TipoComplemento, firstLetterOf(row.descricaoTipoComplemento));
        if (numberOf(row.atualizaTitulo) != 1) {
            assign(DescricaoAtualizaTitulo, QStringLiteral("Não"));
            assign(CampoModificacao, none);
            assign(TipoModificacao, none);
            assign(CONTABILIZAR, 0);
            accounted = false;
        } else {
            assign(DescricaoAtualizaTitulo, QStringLiteral("Sim"));
            assign(CampoModificacao, codeOfTitleField(row.descricaoCampoModificacao));
            for (const CodeDescription &entry : modificationTypes())
                if (*entry.description && row.descricaoTipoModificacao == QString::fromUtf8(entry.description))
                    assign(TipoModificacao, QString::fromLatin1(entry.code));
        }
    }
    derived.lookUpHistory = accounted;
    // Commitment, history and operation are only kept while the row is accounted.
    if (!accounted)
        for (const QString &field : {Empenho, ID_HISTORICO, Operacao, DescricaoHistorico, DescricaoEmpenho, Historico})
            assign(field, QVariant());
    return derived;
}

} // namespace nexor::patch
