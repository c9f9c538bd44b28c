/*
 * Tests the dialog services. ConsoleDialogs writes each box as one "kind: text" line and returns
 * the default answers. ScriptedDialogs replays queued answers and inputs, falls back to the
 * defaults, and records what was asked. ScopedDialogs makes a service current and puts back the
 * outer one when it ends. The helper functions such as showError and confirm go through
 * Dialogs::current().
 */
#include "core/ui/console_dialogs.h"
#include "core/ui/scripted_dialogs.h"

#include <gtest/gtest.h>

using nexor::ui::Answer;
using nexor::ui::ConsoleDialogs;
using nexor::ui::Dialogs;
using nexor::ui::MessageKind;
using nexor::ui::ScopedDialogs;
using nexor::ui::ScriptedDialogs;

namespace {

struct ConsoleCase {
    MessageKind kind;
    const char *text;
    const char *line;
};

class ConsoleDialogsLine : public ::testing::TestWithParam<ConsoleCase> {};

TEST_P(ConsoleDialogsLine, WritesEachBoxAsOneLine) {
    QString out;
    QTextStream stream(&out);
    ConsoleDialogs console(stream);
    console.message(GetParam().kind, QString::fromUtf8(GetParam().text), {Answer::Ok}, Answer::Ok);
    EXPECT_EQ(out, QString::fromUtf8(GetParam().line) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ConsoleDialogsLine,
    ::testing::Values(ConsoleCase{MessageKind::Information, "Arquivo gerado.", "information: Arquivo gerado."},
                      ConsoleCase{MessageKind::Confirmation, "Confirma a exclusão?", "confirmation: Confirma a exclusão?"},
                      ConsoleCase{MessageKind::Warning, "Sem cheques", "warning: Sem cheques"},
                      ConsoleCase{MessageKind::Error, "Falha", "error: Falha"},
                      ConsoleCase{MessageKind::Warning, "Linha 1\nLinha 2\r\n  Linha 3\r", "warning: Linha 1 Linha 2 Linha 3"},
                      ConsoleCase{MessageKind::Error, "\n  recuado  \n", "error: recuado"}));

TEST(ConsoleDialogs, TakesTheDefaultAnswers) {
    QString out;
    QTextStream stream(&out);
    ConsoleDialogs console(stream);
    // The console reads no reply. It returns the given default answer, and input() returns the
    // default text.
    EXPECT_EQ(console.message(MessageKind::Confirmation, "Continuar?", {Answer::Yes, Answer::No}, Answer::No), Answer::No);
    EXPECT_EQ(console.message(MessageKind::Confirmation, "Continuar?", {Answer::Yes, Answer::No}, Answer::Yes), Answer::Yes);
    EXPECT_EQ(console.input("Senha", "Digite", "padrão"), "padrão");
}

TEST(ScriptedDialogs, AnswersFromItsQueueThenTheDefault) {
    ScriptedDialogs dialogs;
    dialogs.queueAnswer(Answer::No);
    // Cancel is not among the buttons shown, yet it is returned, so queued answers are not checked
    // against the buttons.
    dialogs.queueAnswer(Answer::Cancel);
    const QList<Answer> buttons{Answer::Yes, Answer::No};
    EXPECT_EQ(dialogs.message(MessageKind::Confirmation, "1", buttons, Answer::Yes), Answer::No);
    EXPECT_EQ(dialogs.message(MessageKind::Confirmation, "2", buttons, Answer::Yes), Answer::Cancel);
    EXPECT_EQ(dialogs.message(MessageKind::Confirmation, "3", buttons, Answer::Yes), Answer::Yes);

    dialogs.queueInput("digitado");
    EXPECT_EQ(dialogs.input("Título", "Valor:", "padrão"), "digitado");
    EXPECT_EQ(dialogs.input("Título", "Outro:", "padrão"), "padrão");

    EXPECT_EQ(dialogs.texts(), QStringList({"1", "2", "3"}));
    EXPECT_EQ(dialogs.shown()[0].buttons, buttons);
    EXPECT_EQ(dialogs.prompts(), QStringList({"Valor:", "Outro:"}));
    dialogs.queueAnswer(Answer::No);
    // clear() empties both the record and the queue of pending answers.
    dialogs.clear();
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.message(MessageKind::Confirmation, "4", buttons, Answer::Yes), Answer::Yes) << "the queue is cleared too";
}

TEST(Dialogs, TheUsualBoxesGoThroughTheServiceInUse) {
    ScriptedDialogs outer, inner;
    ScopedDialogs scopedOuter(outer);
    {
        ScopedDialogs scopedInner(inner);
        EXPECT_EQ(&Dialogs::current(), &inner);
        nexor::ui::showInformation("informação");
        nexor::ui::showWarning("aviso");
        nexor::ui::showError("erro");
        inner.queueAnswer(Answer::No);
        // Trace: the first confirm takes the queued No, giving false. The queue is then empty, so
        // the default Yes gives true, and an explicit default of No gives false. Six boxes are
        // recorded in all.
        EXPECT_FALSE(nexor::ui::confirm("Confirma?"));
        EXPECT_TRUE(nexor::ui::confirm("Confirma?"));
        EXPECT_FALSE(nexor::ui::confirm("Confirma?", Answer::No));
    }
    EXPECT_EQ(&Dialogs::current(), &outer);
    ASSERT_EQ(inner.shown().size(), 6);
    EXPECT_EQ(inner.shown()[0].kind, MessageKind::Information);
    EXPECT_EQ(inner.shown()[1].kind, MessageKind::Warning);
    EXPECT_EQ(inner.shown()[2].kind, MessageKind::Error);
    EXPECT_EQ(inner.shown()[3].kind, MessageKind::Confirmation);
    EXPECT_EQ(inner.shown()[3].buttons, QList<Answer>({Answer::Yes, Answer::No}));
    EXPECT_TRUE(outer.shown().empty());
}

} // namespace
