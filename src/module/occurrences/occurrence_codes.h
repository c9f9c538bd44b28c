#pragma once

#include <QString>
#include <QVariant>
#include <vector>

namespace nexor::patch {

// The occurrence record as the list query names its fields (matched without regard to case).
namespace ocorrencia {
inline const QString ID_OCORRENCIA_PAGAR = QStringLiteral("ID_OCORRENCIA_PAGAR");
inline const QString Descricao = QStringLiteral("Descrição");
inline const QString Complemento = QStringLiteral("Complemento");
inline const QString TipoComplemento = QStringLiteral("Tipo Complemento");
inline const QString AtualizaTitulo = QStringLiteral("Atualiza Titulo");
inline const QString CampoModificacao = QStringLiteral("Campo Modificação");
inline const QString TipoModificacao = QStringLiteral("Tipo Modificação");
inline const QString DescricaoComplemento = QStringLiteral("Descrição Complemento");
inline const QString DescricaoAtualizaTitulo = QStringLiteral("Descrição Atualiza Titulo");
inline const QString DescricaoTipoComplemento = QStringLiteral("Descrição Tipo Complemento");
inline const QString DescricaoCampoModificacao = QStringLiteral("Descrição Campo Modificação");
inline const QString DescricaoTipoModificacao = QStringLiteral("Descrição Tipo Modificação");
inline const QString Empenho = QStringLiteral("Empenho");
inline const QString DescricaoEmpenho = QStringLiteral("Descrição Empenho");
inline const QString ID_HISTORICO = QStringLiteral("ID_HISTORICO");
inline const QString Historico = QStringLiteral("Histórico");
inline const QString DescricaoHistorico = QStringLiteral("Descrição Histórico");
inline const QString Operacao = QStringLiteral("Operação");
inline const QString CONTABILIZAR = QStringLiteral("CONTABILIZAR");
inline const QString NECESSITA_APROVACAO = QStringLiteral("NECESSITA_APROVACAO");
inline const QString UTILIZA_PERMISSAO_USUARIO = QStringLiteral("UTILIZA_PERMISSAO_USUARIO");
} // namespace ocorrencia

// One-letter code and its description, in the order the detail window offers them.
struct CodeDescription {
    const char *code;
    const char *description;  // UTF-8; empty for the code that means "none"
};

// TIPO_COMPLEMENTO: D, N, C; V without a complement.
const std::vector<CodeDescription> &complementTypes();
// CAMPO_MODIFICACAO: the sixteen title fields; N without a title update.
const std::vector<CodeDescription> &titleFields();
// TIPO_MODIFICACAO: U, A, S; N without a modification.
const std::vector<CodeDescription> &modificationTypes();

// The descriptions of a table without its empty one, for a drop-down list.
QStringList descriptionsOf(const std::vector<CodeDescription> &table);

// The values of an occurrence row that the before-post step reads.
struct OccurrenceDescriptions {
    QVariant complemento;
    QVariant atualizaTitulo;
    QVariant contabilizar;
    QString descricaoTipoComplemento;
    QString descricaoCampoModificacao;
    QString descricaoTipoModificacao;
};

struct FieldAssignment {
    QString field;
    QVariant value;  // null clears the field
};

// What the before-post step writes into the row, in order: the stored codes derived from the
// descriptions and what no longer applies cleared. When the row stays accounted, the history
// id is then looked up from the history code (lookUpHistory).
struct DerivedCodes {
    std::vector<FieldAssignment> assignments;
    bool lookUpHistory = false;
};
DerivedCodes deriveOccurrenceCodes(const OccurrenceDescriptions &row);

} // namespace nexor::patch
