/*
 * Tests nexor.pkg_erro.mensagem_erro, which turns raw engine error texts into messages for the
 * user. Known ORA codes become fixed Portuguese texts. Where the raw text names a constraint or
 * column, some of those texts keep that name in parentheses. Raised application errors lose their
 * code prefix, unknown texts pass through, and null stays null. The second test reaches the same
 * mapping from a delete that is actually refused.
 */
#include "support/erp_fixture.h"

using nexor::erp::ErpSession;

namespace {

class ErpMessagesTest : public ErpFixture {};

// Binds the raw text as the Text parameter named 1 and reads back the single value of the single
// row.
QVariant userMessage(ErpSession &session, const QVariant &raw) {
    const auto q = session.query(QStringLiteral("select nexor.pkg_erro.mensagem_erro(:1) mensagem from dual"));
    q->paramByName(QStringLiteral("1")).setValue(raw, nexor::db::FieldType::Text);
    q->open();
    return q->field(0).value();
}

TEST_F(ErpMessagesTest, RawEngineTextsBecomeTextsForTheUser) {
    ErpSession &session = open(emptyDatabase());
    // ORA-00001 and ORA-01400 keep the parenthesised name, ORA-12899 and ORA-01438 drop the column
    // detail, and text with no known code, such as 'database is locked', comes back unchanged.
    const struct {
        const char *raw;
        const char *expected;
    } cases[] = {
        {"ORA-00001: unique constraint (NEXOR_FIN.OCORRENCIA_PAGAR.ID_OCORRENCIA_PAGAR) violated",
         "Registro já cadastrado: já existe outro registro com o mesmo valor. (NEXOR_FIN.OCORRENCIA_PAGAR.ID_OCORRENCIA_PAGAR)"},
        {"ORA-01400: cannot insert NULL into (NEXOR_FIN.OCORRENCIA_PAGAR.DESCRICAO)",
         "Campo obrigatório não informado. (NEXOR_FIN.OCORRENCIA_PAGAR.DESCRICAO)"},
        {"ORA-02292: integrity constraint violated - child record found",
         "Este registro não pode ser excluído: existem registros dependentes dele."},
        {"ORA-02291: integrity constraint violated - parent key not found",
         "Registro relacionado não cadastrado: informe um código existente."},
        {"ORA-12899: value too large for column \"NEXOR_FIN\".\"OCORRENCIA_PAGAR\".\"DESCRICAO\" (actual: 101, maximum: 100)",
         "Texto maior do que o campo permite."},
        {"ORA-01438: value larger than specified precision allowed for this column",
         "Número com mais dígitos do que o campo permite."},
        {"ORA-20001: Título já baixado", "Título já baixado"},
        {"database is locked", "database is locked"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(userMessage(session, QString::fromUtf8(c.raw)).toString(), QString::fromUtf8(c.expected)) << c.raw;
    // Null in gives null out, not an empty string.
    EXPECT_TRUE(userMessage(session, QVariant()).isNull());
}

} // namespace

namespace {

// Deleting an occurrence that still lists users is refused; the user reads why.
TEST_F(ErpMessagesTest, DeletingAnOccurrenceWithUsersIsRefused) {
    ErpSession &session = open(emptyDatabase());
    exec(session, QStringLiteral("INSERT INTO nexor_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao) VALUES (1, 'Prorrogação')"));
    // The child row in ocorrencia_pagar_usuario makes the parent delete fail with ORA-02292, the
    // code the mapping keys on.
    exec(session, QStringLiteral("insert into nexor_fin.ocorrencia_pagar_usuario (ID_OCORRENCIA_PAGAR_USUARIO, USUARIO, ID_OCORRENCIA_PAGAR) "
                                 "values (NEXOR_FIN.SQ_OCORRENCIA_PAGAR_USUARIO.NEXTVAL, 'NEXOR', 1)"));
    const QString raw = errorOf(session, QStringLiteral("delete /*PRG #6378*/ from nexor_fin.ocorrencia_pagar where ID_OCORRENCIA_PAGAR = 1"));
    EXPECT_TRUE(raw.startsWith(QStringLiteral("ORA-02292"))) << raw.toStdString();
    EXPECT_EQ(userMessage(session, raw).toString(), QStringLiteral("Este registro não pode ser excluído: existem registros dependentes dele."));
    // Leaving out the required descricao raises ORA-01400, the other mapped code seen here from a
    // real statement.
    EXPECT_TRUE(errorOf(session, QStringLiteral("INSERT INTO nexor_fin.ocorrencia_pagar (id_ocorrencia_pagar) VALUES (2)"))
                    .startsWith(QStringLiteral("ORA-01400")));
}

} // namespace
