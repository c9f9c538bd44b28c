/*
 * Tests the per-window translator, which keeps one list of texts per object name and property and,
 * when a language number is applied, writes that language's text into the property. Objects are
 * found under the window by object name, with an empty name meaning the window itself. Languages
 * count from one, and a language with no text in a list leaves that property as it is. Unknown
 * objects and properties are skipped without creating dynamic properties.
 */
#include "core/i18n/window_translator.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using nexor::i18n::WindowTranslator;

namespace {

// A window with a button inside a group box, a label and an action, their texts in Portuguese.
class WindowTranslatorTest : public ::testing::Test {
protected:
    // The button sits inside the group box, so the translator must find objects at any depth under
    // the window, and it must also find the action, which is a QObject child and not a widget.
    void SetUp() override {
        window.setObjectName("F_Ocorrencia");
        window.setWindowTitle("Ocorrências");
        auto *box = new QGroupBox("Dados", &window);
        box->setObjectName("GB_Dados");
        button = new QPushButton("&Novo", box);
        button->setObjectName("B_Novo");
        label = new QLabel("Descrição", &window);
        label->setObjectName("L_Descricao");
        action = new QAction("Excluir", &window);
        action->setObjectName("A_Excluir");

        // Parenting to the window gives the window ownership, so the fixture never deletes the
        // translator.
        translator = new WindowTranslator(&window);
        translator->setTexts({}, "windowTitle", {"Ocorrências", "Ocurrencias", "Occurrences"});
        translator->setTexts("B_Novo", "text", {"&Novo", "&Nuevo", "&New"});
        translator->setTexts("B_Novo", "toolTip", {"Nova ocorrência", "Nueva ocurrencia", "New occurrence"});
        translator->setTexts("GB_Dados", "title", {"Dados", "Datos", "Data"});
        translator->setTexts("A_Excluir", "text", {"Excluir", "Eliminar", "Delete"});
        // The label has texts only for languages 1 and 2, so language 3 must leave it as it was.
        translator->setTexts("L_Descricao", "text", {"Descrição", "Descripción"});  // no English text
    }

    // Reads the six translated properties in a fixed order; the window has only one group box, so
    // findChild returns that one.
    QStringList texts() const {
        return {window.windowTitle(), button->text(), button->toolTip(), window.findChild<QGroupBox *>()->title(),
                action->text(), label->text()};
    }

    QWidget window;
    QPushButton *button = nullptr;
    QLabel *label = nullptr;
    QAction *action = nullptr;
    WindowTranslator *translator = nullptr;
};

TEST_F(WindowTranslatorTest, ALanguageSetsEveryListedProperty) {
    // Language 2 takes the second text in each list, so the Spanish texts show everywhere.
    translator->applyLanguage(2);
    EXPECT_EQ(texts(), QStringList({"Ocurrencias", "&Nuevo", "Nueva ocurrencia", "Datos", "Eliminar", "Descripción"}));
    translator->applyLanguage(1);
    EXPECT_EQ(texts(), QStringList({"Ocorrências", "&Novo", "Nova ocorrência", "Dados", "Excluir", "Descrição"}));
}

TEST_F(WindowTranslatorTest, ALanguageWithoutTextsLeavesThemAsTheyAre) {
    // Language 3 is applied after 2, so the label keeps its Spanish text while every other
    // property turns English.
    translator->applyLanguage(2);
    translator->applyLanguage(3);
    EXPECT_EQ(texts(), QStringList({"Occurrences", "&New", "New occurrence", "Data", "Delete", "Descripción"}));
    // Numbers 4, 0 and -1 have no text in any list, so nothing changes at all.
    translator->applyLanguage(4);
    translator->applyLanguage(0);
    translator->applyLanguage(-1);
    EXPECT_EQ(texts(), QStringList({"Occurrences", "&New", "New occurrence", "Data", "Delete", "Descripción"}));
}

TEST_F(WindowTranslatorTest, UnknownObjectsAndPropertiesAreSkipped) {
    // Lists for a missing object and for a property the button lacks must not stop the lists that
    // can be applied.
    translator->setTexts("B_Sumiu", "text", {"x", "y", "z"});
    translator->setTexts("B_Novo", "textoErrado", {"x", "y", "z"});
    translator->applyLanguage(3);
    EXPECT_EQ(button->text(), "&New");
    // Writing an unknown name with setProperty would create a dynamic property, so this checks
    // that the property is looked up before it is written.
    EXPECT_FALSE(button->property("textoErrado").isValid()) << "no dynamic property is made";
}

TEST_F(WindowTranslatorTest, SettingTextsAgainReplacesThem) {
    // A second setTexts for the same object and property replaces the earlier list and does not
    // append to it.
    translator->setTexts("B_Novo", "text", {"&Incluir", "&Incluir", "&Add"});
    EXPECT_EQ(translator->texts("B_Novo", "text"), QStringList({"&Incluir", "&Incluir", "&Add"}));
    translator->applyLanguage(3);
    EXPECT_EQ(button->text(), "&Add");
}

} // namespace
