/*
 * Runs the SQL statements of the payable-occurrence and cheque-custody module against the demo
 * database and checks what the main ones return. Queries are prepared through prepared(), which
 * binds every parameter from a shared table keyed by upper-case name, with overrides chosen by the
 * statement's use label. rowsOf can then replace chosen parameters and flattens each row into
 * fields joined by '|'. SetUp adds bank return record 1, which the bound
 * ID_CUSTODIA_CHEQUE_RETORNO points at. identificationOfItem rebuilds, from a stored CMC-7 line,
 * the identification the cheque lookup must map back to its custody item.
 */
#include "support/erp_fixture.h"

#include "core/db/database.h"
#include "core/db/sqlite/functions/sql_functions.h"
#include "support/module_statements.h"

#include <QHash>

using nexor::db::FieldType;
using nexor::db::Query;
using nexor::erp::ErpSession;
using namespace nexor::testing;

namespace {

// The QVariant may be null, as for ID_HISTORICO, and the type is still given.
struct Value {
    QVariant value;
    FieldType type;
};

// What the module binds, by parameter name (names match without regard to case).
const QHash<QString, Value> &parameterValues() {
    // Keys are upper case because bind upper-cases each parameter name before the lookup. Spaces
    // and accented letters must match as written.
    static const QHash<QString, Value> values{
        {QStringLiteral("EMPRESA"), {1.0, FieldType::Float}},
        {QStringLiteral("1"), {QStringLiteral("101"), FieldType::Text}},
        {QStringLiteral("ID"), {QStringLiteral("1"), FieldType::Text}},
        {QStringLiteral("CODIGO_BARRA_TXT"), {QStringLiteral("0182370512"), FieldType::Text}},
        {QStringLiteral("ID_CUSTODIA_CHEQUE"), {1.0, FieldType::Float}},
        {QStringLiteral("ID_CUSTODIA_RETORNO_ITEM"), {900.0, FieldType::Float}},
        {QStringLiteral("ID_CUSTODIA_CHEQUE_RETORNO"), {1.0, FieldType::Float}},
        {QStringLiteral("ID_CUSTODIA_CHEQUE_ITEM"), {QStringLiteral("1"), FieldType::Text}},
        {QStringLiteral("ID_OCORRENCIA_PAGAR"), {99.0, FieldType::Float}},
        {QStringLiteral("OLD_ID_OCORRENCIA_PAGAR"), {1.0, FieldType::Float}},
        {QStringLiteral("DESCRIÇÃO"), {QStringLiteral("Ocorrência de teste"), FieldType::Text}},
        {QStringLiteral("COMPLEMENTO"), {0.0, FieldType::Float}},
        {QStringLiteral("TIPO COMPLEMENTO"), {QStringLiteral("V"), FieldType::Text}},
        {QStringLiteral("ATUALIZA TITULO"), {0.0, FieldType::Float}},
        {QStringLiteral("CAMPO MODIFICAÇÃO"), {QStringLiteral("N"), FieldType::Text}},
        {QStringLiteral("TIPO MODIFICAÇÃO"), {QStringLiteral("N"), FieldType::Text}},
        {QStringLiteral("NECESSITA_APROVACAO"), {0.0, FieldType::Float}},
        {QStringLiteral("CONTABILIZAR"), {0.0, FieldType::Float}},
        {QStringLiteral("ID_HISTORICO"), {QVariant(), FieldType::Float}},
        {QStringLiteral("EMPENHO"), {QVariant(), FieldType::Float}},
        {QStringLiteral("OPERAÇÃO"), {QVariant(), FieldType::Text}},
        {QStringLiteral("UTILIZA_PERMISSAO_USUARIO"), {0.0, FieldType::Float}},
        {QStringLiteral("CODIGO_HISTORICO"), {101.0, FieldType::Float}},
        {QStringLiteral("CODIGO_EMPENHO"), {42101.0, FieldType::Float}},
        {QStringLiteral("WORDSEARCH"), {QStringLiteral("%"), FieldType::Text}},
        {QStringLiteral("USUARIO"), {QStringLiteral("CONSULTA"), FieldType::Text}},
        {QStringLiteral("ID_OCORRENCIA_PAGAR_USUARIO"), {1.0, FieldType::Float}},
        {QStringLiteral("PCHAVEUNICA"), {1.0, FieldType::Float}},
    };
    return values;
}

// Where one statement needs a value of its own.
const QHash<QString, QHash<QString, Value>> &statementValues() {
    // The add permitted user statement binds occurrence 8 instead of the shared 99.
    static const QHash<QString, QHash<QString, Value>> values{
        {QStringLiteral("add permitted user"), {{QStringLiteral("ID_OCORRENCIA_PAGAR"), {8.0, FieldType::Float}}}},
    };
    return values;
}

class ErpModuleStatementsTest : public ErpFixture {
protected:
    void SetUp() override {
        session = &open(demoDatabase());
        exec(*session, QStringLiteral("INSERT INTO nexor_fin.custodia_cheque_retorno (id_custodia_cheque_retorno, "
                                      "sequencial_conta_corrente, nome_arquivo) VALUES (1, 1, '/tmp/retorno.txt')"));
    }

    // Binds every parameter from the tables above; an unknown name fails the test.
    void bind(Query &q, const QString &use) {
        // own is empty for an empty or unlisted use, so only the shared table applies.
        const auto own = statementValues().value(use);
        for (nexor::db::Param &p : q.params()) {
            const QString key = p.name().toUpper();
            // A missing name is reported but binding goes on, so one run lists every missing name.
            // Such a parameter gets the default Value that the lookup returns.
            if (!own.contains(key) && !parameterValues().contains(key)) ADD_FAILURE() << "no value for " << p.name().toStdString();
            const Value v = own.contains(key) ? own.value(key) : parameterValues().value(key);
            p.setValue(v.value, v.type);
        }
    }

    std::unique_ptr<Query> prepared(const QString &sql, const QString &use = QString()) {
        auto q = session->query(sql);
        bind(*q, use);
        return q;
    }

    QStringList rowsOf(const QString &sql, const QHash<QString, QVariant> &values = {}) {
        auto q = prepared(sql);
        // Caller values replace the bound defaults after bind and are matched by the name as
        // written.
        for (auto it = values.begin(); it != values.end(); ++it) q->paramByName(it.key()).setValue(it.value());
        q->open();
        QStringList result;
        // Each row becomes one string. The lookup's no-match case therefore reads as a single
        // empty string, QStringList{QString()}.
        for (q->first(); !q->eof(); q->next()) {
            QStringList fields;
            for (int c = 0; c < q->fieldCount(); ++c) fields << q->field(c).asString();
            result << fields.join(u'|');
        }
        return result;
    }

    // The identification that the bank's return file gives for the cheque of a custody item.
    QString identificationOfItem(int item) {
        const QString barcode = scalar(*session, QStringLiteral("SELECT cp.codigo_barra FROM nexor_fin.custodia_cheque_item ci, "
                                                                "nexor_fin.cheque_pre cp WHERE cp.sequencial_cheque_pre = "
                                                                "ci.sequencial_cheque_pre AND ci.id_custodia_cheque_item = %1")
                                                     .arg(item))
                                    .toString();
        // Positions are 1-based, as in the CMC-7 layout: 1-3 bank, 4-7 agency, 8 C2, 9-11
        // clearing, 12-17 number, 18 type, 19 C1, 20-29 account, 30 C3.
        auto piece = [&](int position, int length) { return barcode.mid(position - 1, length); };
        // The order is clearing, bank, agency, C2, '00', account, C1, number, C3, nineteen zeros
        // and type, 51 characters in all. For 237051210180001235200004587135 it begins
        // 0182370512100000045871320001235.
        return piece(9, 3) + piece(1, 3) + piece(4, 4) + piece(8, 1) + QStringLiteral("00") + piece(20, 10) + piece(19, 1) +
               piece(12, 6) + piece(30, 1) + QString(19, u'0') + piece(18, 1);
    }

    ErpSession *session = nullptr;
};

// Each statement the module sends runs on the demo database, each undone afterwards.
TEST_F(ErpModuleStatementsTest, EveryModuleStatementRuns) {
    // Each statement gets its own Transaction on the stack. A failure is recorded with its use
    // label and the loop moves on to the next statement.
    for (const ModuleStatement &statement : moduleStatements(QLatin1String(kTestRolePassword))) {
        const QString use = QString::fromLatin1(statement.use);
        nexor::db::Transaction transaction(session->database());
        try {
            prepared(statement.sql, use)->run();
        } catch (const nexor::Error &e) {
            ADD_FAILURE() << statement.use << ": " << e.message().toStdString();
        }
    }
}

// Occurrences without history or commitment are listed too, with the descriptions of their codes.
TEST_F(ErpModuleStatementsTest, OccurrenceListShowsEveryOccurrenceWithItsDescriptions) {
    auto q = prepared(occurrenceListStatement());
    q->open();
    QList<qint64> ids;
    QHash<qint64, QStringList> described;
    for (q->first(); !q->eof(); q->next()) {
        const qint64 id = q->fieldByName(QStringLiteral("id_ocorrencia_pagar")).asInteger();
        ids << id;
        for (const char *name : {"Descrição Complemento", "Descrição Tipo Complemento", "Descrição Campo Modificação",
                                 "Descrição Tipo Modificação", "Histórico", "Empenho"})
            described[id] << q->fieldByName(QString::fromUtf8(name)).asString();
    }
    // All ten demo occurrences come back in id order, including those whose history or commitment
    // finds no match.
    EXPECT_EQ(ids, (QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(described[1], (QStringList{QStringLiteral("Não"), QString(), QString(), QString(), QString(), QString()}));
    EXPECT_EQ(described[4], (QStringList{QStringLiteral("Sim"), described[4][1], QStringLiteral("Abatimento"), QStringLiteral("Subtrair"),
                                         QStringLiteral("103"), QStringLiteral("32101")}));
    EXPECT_EQ(described[8].mid(1, 3), (QStringList{QStringLiteral("Caracter"), QStringLiteral("Pagamento Antecipado Liberado"),
                                                   QStringLiteral("Sobrepor")}));
    // mid(4) takes the last two descriptions, history and commitment.
    EXPECT_EQ(described[9].mid(4), (QStringList{QStringLiteral("105"), QString()})) << "a history without a commitment";
}

// Batch 3: eight cheques on lines 2 to 9, some without an issuer client, with the batch's totals.
TEST_F(ErpModuleStatementsTest, RemittanceListsTheBatchCheques) {
    auto q = prepared(custodyRemittanceStatement());
    // The batch id replaces the shared ID_CUSTODIA_CHEQUE of 1.
    q->paramByName(QStringLiteral("ID_CUSTODIA_CHEQUE")).setAsFloat(3);
    q->open();
    QStringList lines;
    int withoutIssuer = 0;
    for (q->first(); !q->eof(); q->next()) {
        lines << q->fieldByName(QStringLiteral("SEQUENCIAL_LINHA")).asString();
        // Batch-level values repeat on every cheque row.
        EXPECT_EQ(q->fieldByName(QStringLiteral("TOTAL_LINHAS")).asString(), QStringLiteral("10"));
        EXPECT_EQ(q->fieldByName(QStringLiteral("QTDE_REGISTROS")).asString(), QStringLiteral("8"));
        EXPECT_EQ(q->fieldByName(QStringLiteral("CODIGO_EMPRESA_CUSTODIA")).asString(), QStringLiteral("517204"));
        EXPECT_EQ(q->fieldByName(QStringLiteral("CODIGO_BARRA")).asString().size(), 30);
        EXPECT_EQ(q->fieldByName(QStringLiteral("VALOR_CHEQUE")).asString().size(), 13);
        if (q->fieldByName(QStringLiteral("CODIGO_CLIENTE_EMITENTE")).isNull()) {
            ++withoutIssuer;
            EXPECT_TRUE(q->fieldByName(QStringLiteral("CGC")).isNull());
        }
    }
    EXPECT_EQ(lines, (QStringList{"2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(withoutIssuer, 3);
    // 'FM00000000000V00' gives 11 integer and 2 decimal digits with no point, so 1234.56 becomes
    // 0000000123456, the same 13-digit shape as VALOR_CHEQUE.
    const QVariant total = scalar(*session, QStringLiteral("SELECT TRIM(TO_CHAR(SUM(cp.valor), 'FM00000000000V00')) FROM "
                                                            "nexor_fin.cheque_pre cp, nexor_fin.custodia_cheque_item ci "
                                                            "WHERE ci.sequencial_cheque_pre = cp.sequencial_cheque_pre "
                                                            "AND ci.id_custodia_cheque = 3"));
    // The loop left the query at eof, and first() goes back to a row to read the batch total.
    q->first();
    EXPECT_EQ(q->fieldByName(QStringLiteral("VALOR_TOTAL")).asString(), total.toString());
}

// The return file names a cheque by its identification; the lookup rebuilds its CMC-7 line.
TEST_F(ErpModuleStatementsTest, ChequeLookupFindsTheCustodyItemByIdentification) {
    const QString identification = identificationOfItem(5);
    EXPECT_EQ(rowsOf(chequeLookupStatement(), {{QStringLiteral("CODIGO_BARRA_TXT"), identification}}), QStringList{QStringLiteral("5")});
    // Index 26 falls inside the cheque number (identification positions 25-30). The altered text
    // therefore matches no item, and the lookup yields its single empty row.
    EXPECT_EQ(rowsOf(chequeLookupStatement(), {{QStringLiteral("CODIGO_BARRA_TXT"), QString(identification).replace(26, 1, u'X')}}),
              QStringList{QString()});
}

// The ERP does not keep CMC-7 lines unique: with two cheques on the line the lookup fails as on the server.
TEST_F(ErpModuleStatementsTest, ChequeLookupRefusesALineThatTwoChequesShare) {
    // Copies item 5's cheque under key 9001 with the same line, then adds a second item in the
    // same batch pointing at the copy.
    exec(*session, QStringLiteral("INSERT INTO nexor_fin.cheque_pre (sequencial_cheque_pre, codigo_empresa, codigo_barra, valor) "
                                  "SELECT 9001, cp.codigo_empresa, cp.codigo_barra, cp.valor FROM nexor_fin.cheque_pre cp, "
                                  "nexor_fin.custodia_cheque_item ci WHERE cp.sequencial_cheque_pre = ci.sequencial_cheque_pre "
                                  "AND ci.id_custodia_cheque_item = 5"));
    exec(*session, QStringLiteral("INSERT INTO nexor_fin.custodia_cheque_item (id_custodia_cheque_item, id_custodia_cheque, "
                                  "sequencial_cheque_pre) SELECT 9001, id_custodia_cheque, 9001 FROM nexor_fin.custodia_cheque_item "
                                  "WHERE id_custodia_cheque_item = 5"));
    QString error;
    try {
        rowsOf(chequeLookupStatement(), {{QStringLiteral("CODIGO_BARRA_TXT"), identificationOfItem(5)}});
    } catch (const nexor::db::DatabaseError &e) {
        error = e.message();
    }
    // If rowsOf throws no DatabaseError, error stays empty and this check fails.
    EXPECT_TRUE(error.startsWith(QStringLiteral("ORA-01427: single-row subquery returns more than one row"))) << error.toStdString();
}

// Only holders of the role that the occurrence does not list yet.
TEST_F(ErpModuleStatementsTest, UserLookupOffersRoleHoldersNotYetListed) {
    // The appended ORDER BY makes the expected lists independent of row order.
    const QString lookup = userLookupStatement() + QStringLiteral(" order by \"Usuário\" ASC /* ORDER ASC */");
    auto users = [&](double occurrence) {
        QStringList names;
        // Keeps the first field of each row, the user name.
        for (const QString &row : rowsOf(lookup, {{QStringLiteral("id_ocorrencia_pagar"), occurrence}})) names << row.section(u'|', 0, 0);
        return names;
    };
    EXPECT_EQ(users(1), (QStringList{"CONSULTA", "NEXOR", "OPERADOR"}));
    // Occurrence 8 leaves out OPERADOR, whom the same lookup offers for occurrence 1.
    EXPECT_EQ(users(8), (QStringList{"CONSULTA", "NEXOR"}));
}

TEST_F(ErpModuleStatementsTest, PermissionFlagsOfTheDemoUsers) {
    const QString flags = QStringLiteral("SELECT NVL(nexor.pkg_nexor.get_NO_INSERT,0) NO_INSERT, NVL(nexor.pkg_nexor.get_NO_UPDATE,0) "
                                         "NO_UPDATE, NVL(nexor.pkg_nexor.get_NO_DELETE,0) NO_DELETE from DUAL");
    const struct {
        const char *user;
        const char *flags;
    } cases[] = {{"NEXOR", "0\t0\t0"}, {"CONSULTA", "0\t1\t0"}, {"OPERADOR", "1\t0\t1"}, {"RELATORIOS", "0\t0\t0"}};
    // Each case opens a session on the same file as that user. Columns come back tab-joined in
    // insert, update, delete order.
    for (const auto &c : cases)
        EXPECT_EQ(rows(open(session->path(), QString::fromLatin1(c.user)), flags), QStringList{QString::fromLatin1(c.flags)}) << c.user;
}

// A commitment code passes when it is an active financial commitment and, with a unified
// chart of accounts, a leaf account.
TEST_F(ErpModuleStatementsTest, CommitmentCheck) {
    const auto statements = moduleStatements(QLatin1String(kTestRolePassword));
    // Finds a statement by its use label and returns empty text if no label matches.
    auto statement = [&](const char *use) {
        for (const ModuleStatement &s : statements)
            if (qstrcmp(s.use, use) == 0) return s.sql;
        return QString();
    };
    const struct {
        double code;
        bool passes;
        bool passesWithUnifiedChart;
    } cases[] = {{42101, true, true}, {42, true, false}, {5002, false, false}, {999999, false, false}};
    for (const auto &c : cases) {
        // A check passes when its query returns at least one row.
        EXPECT_EQ(!rowsOf(statement("commitment check"), {{QStringLiteral("codigo_empenho"), c.code}}).isEmpty(), c.passes) << c.code;
        EXPECT_EQ(!rowsOf(statement("commitment check, unified chart"), {{QStringLiteral("codigo_empenho"), c.code}}).isEmpty(),
                  c.passesWithUnifiedChart)
            << c.code;
    }
}

TEST_F(ErpModuleStatementsTest, CompanyNameAndLogoFollowTheCurrentCompany) {
    const QString logo = QStringLiteral("SELECT LOGOTIPO FROM NEXOR_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = NEXOR.PKG_NEXOR.GET_EMPRESA");
    // Company 1's logo starts with the BMP signature 'BM'.
    EXPECT_TRUE(scalar(*session, logo).toByteArray().startsWith("BM"));
    auto setCompany = prepared(QStringLiteral("BEGIN NEXOR.PKG_NEXOR.SET_EMPRESA(:empresa); END;"));
    setCompany->paramByName(QStringLiteral("empresa")).setAsFloat(2);
    // After SET_EMPRESA the same logo query reads company 2, which has no logo.
    setCompany->execSql();
    EXPECT_TRUE(scalar(*session, logo).isNull());
    EXPECT_EQ(rowsOf(QStringLiteral("select RAZAO_SOCIAL NOME from NEXOR_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"),
                     {{QStringLiteral("empresa"), 2.0}}),
              QStringList{QStringLiteral("Comércio de Alimentos São João Ltda")});
}

// Saving the accounted occurrence 9 with the blocked history 9 fails on-line accounting.
TEST_F(ErpModuleStatementsTest, OnlineAccountingFailureOnTheDemoData) {
    const QString message = errorOf(*session, QStringLiteral("UPDATE nexor_fin.ocorrencia_pagar SET id_historico = 9 WHERE id_ocorrencia_pagar = 9"));
    EXPECT_TRUE(message.contains(QStringLiteral("CTB_ONLINE"))) << message.toStdString();
    // The refused update leaves one inconsistency, which grava_inconsistencia writes as key 9 with
    // species OCORRENCIA PAGAR.
    exec(*session, QStringLiteral("BEGIN  NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"));
    EXPECT_EQ(rows(*session, QStringLiteral("select chave, especie from nexor_fis.inconsistencia_contabilizacao")),
              QStringList{QStringLiteral("9\tOCORRENCIA PAGAR")});
}

} // namespace
