/*
 * Tests the loader of toolkit texts from a sectioned file beside the module. Each section is one
 * language, its keys replace the toolkit's built-in texts while the localizer is active, and an
 * optional Locale key sets the default locale. Loading lists the languages and selects the first;
 * activating, selecting, deactivating and destroying the localizer switch the global texts and
 * locale at once. A missing file gives no languages, while a path that is a folder or can't be
 * read throws a file error that names the path.
 */
#include "core/errors.h"
#include "core/i18n/toolkit_localizer.h"
#include "core/i18n/toolkit_texts.h"
#include "core/ui/toolkit_grid_view.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using nexor::FileError;
using nexor::i18n::ToolkitLocalizer;
using nexor::i18n::toolkitText;

namespace {

// Three sections: two with a Locale key, and English with neither a locale nor a No text, which
// covers the fallback cases below.
const char *const kTranslations =
    "; toolkit texts beside the module\n"
    "[Português (Brasil)]\n"
    "Locale=pt_BR\n"
    "MsgDlgYes=&Sim\n"
    "\n"
    "[Español]\n"
    "Locale=es_ES\n"
    "MsgDlgYes=&Sí\n"
    "MsgDlgNo=&No\n"
    "GridNoDataInfoText=<No hay datos>\n"
    "\n"
    "[English]\n"
    "MsgDlgYes=&Yes\n";

class ToolkitLocalizerTest : public ::testing::Test {
protected:
    // The QFile closes when SetUp returns, so the data is written out before any test loads the
    // file.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("toolkit.ini");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kTranslations);
    }

    // Both helpers pass the built-in Portuguese text as the fallback, so they show which texts the
    // active language has replaced.
    QString yes() const { return toolkitText("MsgDlgYes", "&Sim"); }
    QString no() const { return toolkitText("MsgDlgNo", "&Não"); }

    QTemporaryDir dir;
    QString path;
    ToolkitLocalizer localizer;
};

TEST_F(ToolkitLocalizerTest, ListsTheLanguagesInFileOrder) {
    localizer.loadFromFile(path);
    EXPECT_EQ(localizer.languages(), QStringList({"Português (Brasil)", "Español", "English"}));
    // Unlike the dispatcher, selection here is a zero-based index into languages().
    EXPECT_EQ(localizer.selectedLanguage(), 0);
}

TEST_F(ToolkitLocalizerTest, TheActiveLanguageReplacesTheBuiltInTexts) {
    localizer.loadFromFile(path);
    localizer.selectLanguage(1);
    localizer.activate();
    // Selecting alone replaces nothing; only after activate() do the Spanish texts show.
    EXPECT_EQ(yes(), "&Sí");
    EXPECT_EQ(no(), "&No");
    // The grid's no-data text goes through the same lookup, so it also follows the active
    // language.
    EXPECT_EQ(nexor::ui::ToolkitGridView::noDataText(), "<No hay datos>");
    // Locale is read as the language's locale and is not offered as a text id.
    EXPECT_EQ(toolkitText("Locale", "none"), "none") << "the locale is no text";

    localizer.selectLanguage(2);
    EXPECT_EQ(yes(), "&Yes") << "a new selection applies at once";
    EXPECT_EQ(no(), "&Não") << "an id the language lacks keeps its built-in text";

    // Deactivating puts back every built-in text, including the grid's.
    localizer.deactivate();
    EXPECT_EQ(yes(), "&Sim");
    EXPECT_EQ(nexor::ui::ToolkitGridView::noDataText(), "<Não há dados para exibir>");
}

// Indexes out of range are clamped to the ends rather than refused: with three languages, 7
// becomes 2 and -1 becomes 0.
TEST_F(ToolkitLocalizerTest, AnIndexBeyondTheLastSelectsTheLast) {
    localizer.loadFromFile(path);
    localizer.selectLanguage(7);
    EXPECT_EQ(localizer.selectedLanguage(), 2);
    localizer.selectLanguage(-1);
    EXPECT_EQ(localizer.selectedLanguage(), 0);
}

// The default QLocale is global state; the test compares against the value taken before loading,
// so it holds whatever locale the machine starts with.
TEST_F(ToolkitLocalizerTest, TheLanguagesLocaleIsTheDefaultWhileActive) {
    const QLocale before;
    localizer.loadFromFile(path);
    localizer.selectLanguage(1);
    localizer.activate();
    EXPECT_EQ(QLocale().name(), "es_ES");
    localizer.selectLanguage(2);
    // Going from es_ES to English, which has no Locale key, brings back the locale that was in
    // force before activation instead of keeping es_ES.
    EXPECT_EQ(QLocale(), before) << "a language without a locale keeps the one before";
    localizer.selectLanguage(0);
    EXPECT_EQ(QLocale().name(), "pt_BR");
    localizer.deactivate();
    EXPECT_EQ(QLocale(), before);
}

// The inner scope ends the localizer's life while it is still active; its destructor must undo the
// replacement, or later tests would see English texts.
TEST_F(ToolkitLocalizerTest, GoingAwayBringsBackTheBuiltInTexts) {
    {
        ToolkitLocalizer active;
        active.loadFromFile(path);
        active.selectLanguage(2);
        active.activate();
        EXPECT_EQ(yes(), "&Yes");
    }
    EXPECT_EQ(yes(), "&Sim");
}

TEST_F(ToolkitLocalizerTest, AMissingFileGivesNoLanguage) {
    localizer.loadFromFile(dir.filePath("none.ini"));
    EXPECT_TRUE(localizer.languages().isEmpty());
    // With no languages the selection is -1, and activating then changes nothing.
    EXPECT_EQ(localizer.selectedLanguage(), -1);
    localizer.activate();
    EXPECT_EQ(yes(), "&Sim");
}

// The folder is named like the file the loader expects, so only its kind makes it fail; the error
// message must contain the full path.
TEST_F(ToolkitLocalizerTest, AFolderIsAnErrorNamingIt) {
    const QString folder = dir.filePath("pasta.ini");
    ASSERT_TRUE(QDir().mkdir(folder));
    try {
        localizer.loadFromFile(folder);
        FAIL() << "no error";
    } catch (const FileError &e) {
        EXPECT_TRUE(e.message().contains(folder)) << e.what();
    }
}

TEST_F(ToolkitLocalizerTest, AFileWithoutReadPermissionIsAnErrorNamingIt) {
    // Write-only for the owner removes read permission, so opening for reading fails for an
    // ordinary user.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    QFile probe(path);
    // A user who can read the file anyway, such as one with administrator rights, can't trigger
    // the error, so the test is skipped rather than failed.
    if (probe.open(QIODevice::ReadOnly)) GTEST_SKIP() << "this user reads files without read permission";
    try {
        localizer.loadFromFile(path);
        FAIL() << "no error";
    } catch (const FileError &e) {
        EXPECT_TRUE(e.message().contains(path)) << e.what();
    }
}

} // namespace
