/*
 * Carries out the shared routines. Each builds a local query from the matching statement-lines
 * function at the end of the file, binds its parameters, opens or executes it and reads one field.
 * GetLogotipoEmpresa turns every failure into no logo, and GetProximoSequencial turns every
 * failure into one message; the others let query errors reach the caller. LeParametrosSessao reads
 * the hand-over rows and then deletes them with a second statement on the same query.
 */
#include "module/session/database_routines.h"

#include "core/db/field.h"
#include "core/db/query.h"
#include "core/errors.h"
#include "core/text.h"
#include "core/text_lines.h"

#include <QStringList>

namespace nexor::patch {

namespace {
// The same prefix the hand-over statements match with LIKE. It is removed from each row's name to
// give the parameter's name.
const QString kHandOverMarker = QStringLiteral("*BDE*");
} // namespace

db::DateTime GetDataServidor() {
    db::Query q;
    q.setSql(GetDataServidorSql());
    q.open();
    // "Data" is the column alias that GetDataServidorSql gives to SYSDATE.
    return q.fieldByName(QStringLiteral("Data")).asDateTime();
}

QVariant GetEmpresaAtual() {
    db::Query q;
    q.setSql(GetEmpresaAtualSql());
    q.open();
    return QVariant(int(q.fieldByName(QStringLiteral("EMPRESA")).asInteger()));
}

QString GetNomeEmpresa(double codigoEmpresa) {
    // The negated test also sends NaN, zero and negative codes to "<Todas>", for example 0 or -3,
    // without a query.
    if (!(codigoEmpresa > 0)) return QStringLiteral("<Todas>");
    db::Query q;
    q.setSql(GetNomeEmpresaSql());
    q.paramByName(QStringLiteral("empresa")).setAsFloat(codigoEmpresa);
    q.open();
    // The name is upper-cased for a to z only, so accented letters keep their case.
    return asciiUpper(q.fieldByName(QStringLiteral("NOME")).asString());
}

std::optional<QImage> GetLogotipoEmpresa() {
    try {
        db::Query q;
        q.setSql(GetLogotipoEmpresaSql());
        q.open();
        // An empty result, a null column and bytes that do not load as a BMP each give no logo.
        if (q.isEmpty()) return std::nullopt;
        const db::Field &logo = q.fieldByName(QStringLiteral("LOGOTIPO"));
        if (logo.isNull()) return std::nullopt;
        QImage picture;
        if (!picture.loadFromData(logo.asBytes(), "BMP")) return std::nullopt;
        return picture;
    } catch (...) {
        // A company without a usable logo prints without one.
        return std::nullopt;
    }
}

double GetProximoSequencial(const QString &sequencia) {
    // The name is trimmed before it is used in both the statement and the message: " SEQ_X "
    // becomes "SEQ_X".
    const QString name = trimBlanks(sequencia);
    try {
        db::Query q;
        q.setSql(GetProximoSequencialSql(name));
        q.open();
        return q.fieldByName(QStringLiteral("SEQUENCIAL")).asFloat();
    } catch (...) {
        // Every error from building, opening or reading the query is replaced by this one message.
        throw Error(QStringLiteral("Sequence ") + name + QStringLiteral(" não existe!"));
    }
}

QVariant GetValorCampo(const QString &tabela, const QString &campo, const QString &campoChave,
                       const QString &condicaoExtra, const QVariant &valorChave) {
    db::Query q;
    q.setSql(GetValorCampoSql(tabela, campo, campoChave, condicaoExtra));
    // The key is turned into text with no field type and bound to :1, so the comparison is made
    // with a text value.
    q.paramByName(QStringLiteral("1")).setAsString(db::Field::textOf(valorChave, db::FieldType::Unknown));
    q.open();
    if (q.isEmpty()) return QVariant();
    // The column is read by position, since the selected column is the only one.
    return q.field(0).value();
}

QVariant GetConfiguracao(const QString &campo) {
    db::Query q;
    q.setSql(GetConfiguracaoSql(campo));
    q.open();
    if (q.isEmpty()) return QVariant();
    // The column is read under the same name that was put in the SELECT.
    return q.fieldByName(campo).value();
}

bool RegistroModificado(db::Query *query) {
    // A null, inactive or empty query counts as unmodified.
    if (!query || !query->isActive() || query->isEmpty()) return false;
    db::Query &q = *query;
    for (int i = 0; i < q.fieldCount(); ++i) {
        const db::Field &field = q.field(i);
        // Large fields are judged only by their modified flag, never by comparing values.
        if (field.isLarge()) {
            if (field.isModified()) return true;
            continue;
        }
        switch (q.state()) {
        case db::Query::State::Edit:
            // In Edit, a field counts as changed when the text of its value differs from the text
            // of its old value under its own type.
            if (db::Field::textOf(field.value(), field.dataType()) != db::Field::textOf(field.oldValue(), field.dataType()))
                return true;
            break;
        case db::Query::State::Insert:
            // In Insert, any non-null field counts; a new record whose fields are all null is
            // unmodified. Any other state never counts.
            if (!field.isNull()) return true;
            break;
        default:
            break;
        }
    }
    return false;
}

QString LeParametrosSessao() {
    db::Query q;
    q.setDatabaseName(QStringLiteral("data_base"));
    q.setSql(LeParametrosSessaoSql());
    q.open();
    QStringList lines;
    for (q.first(); !q.eof(); q.next()) {
        QString name = q.fieldByName(QStringLiteral("name")).asString();
        // The marker is removed wherever it occurs in the name. A row named "*BDE*LANGUAGE" with
        // c_value "2" becomes the line "LANGUAGE=2".
        name.remove(kHandOverMarker, Qt::CaseSensitive);
        lines.append(name + QLatin1Char('=') + q.fieldByName(QStringLiteral("c_value")).asString());
    }
    // The rows are deleted only after they have all been read, so a second call finds none.
    q.setSql(ApagaParametrosSessaoSql());
    q.execSql();
    return joinedWithCrLf(lines);
}

QStringList GetDataServidorSql() { return {QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL")}; }

QStringList GetEmpresaAtualSql() { return {QStringLiteral("select NEXOR.PKG_NEXOR.Get_Empresa EMPRESA from dual")}; }

QStringList GetNomeEmpresaSql() {
    return {QStringLiteral("select RAZAO_SOCIAL NOME from NEXOR_FIS.EMPRESA WHERE Codigo_Empresa=:empresa")};
}

QStringList GetLogotipoEmpresaSql() {
    return {QStringLiteral("SELECT LOGOTIPO FROM NEXOR_FIS.EMPRESA"), QStringLiteral(" WHERE CODIGO_EMPRESA = NEXOR.PKG_NEXOR.GET_EMPRESA")};
}

QStringList GetProximoSequencialSql(const QString &sequencia) {
    return {QStringLiteral("SELECT ") + sequencia + QStringLiteral(".NEXTVAL SEQUENCIAL FROM DUAL")};
}

// Builds one or two lines. For example, table T, column NOME, key ID and condition "ATIVO = 1"
// give "SELECT NOME FROM T WHERE ID = :1" and "AND (ATIVO = 1)".
QStringList GetValorCampoSql(const QString &tabela, const QString &campo, const QString &campoChave, const QString &condicaoExtra) {
    QStringList lines{QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM ") + tabela + QStringLiteral(" WHERE ") + campoChave +
                      QStringLiteral(" = :1")};
    if (!condicaoExtra.isEmpty()) lines << QStringLiteral("AND (") + condicaoExtra + QStringLiteral(")");
    return lines;
}

QStringList GetConfiguracaoSql(const QString &campo) { return {QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM NEXOR.CONFIG_NEXOR")}; }

QStringList LeParametrosSessaoSql() {
    // In LIKE, the asterisks are literal characters and only % is a wildcard, so only names
    // starting with the marker match.
    return {QStringLiteral("select * from nexor.nexor_session where name like '*BDE*%' order by n_value")};
}

QStringList ApagaParametrosSessaoSql() { return {QStringLiteral("delete nexor.nexor_session where name like '*BDE*%'")}; }

} // namespace nexor::patch
