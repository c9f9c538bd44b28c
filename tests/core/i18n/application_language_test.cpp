/*
 * Checks the application's language setup. applicationLocale keeps the system's number format, but
 * gives pt_BR when the system reports the C locale. setUpApplicationLanguage loads Qt's own
 * Portuguese texts.
 */
#include "core/i18n/application_language.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeySequence>
#include <QLibraryInfo>
#include <gtest/gtest.h>

using namespace nexor::i18n;

namespace {

TEST(ApplicationLanguageTest, NumbersFollowTheSystemUnlessItNamesNoLocale) {
    const struct {
        QLocale system;
        QString expected;
    } cases[] = {
        {QLocale::c(), QStringLiteral("1.175,62")},
        {QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("1.175,62")},
        {QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("1,175.62")},
        {QLocale(QLocale::German, QLocale::Germany), QStringLiteral("1.175,62")},
        {QLocale(QLocale::French, QLocale::France), QStringLiteral("1\u202f175,62")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.system.name().toStdString());
        EXPECT_EQ(applicationLocale(c.system).toString(1175.62, 'f', 2), c.expected);
    }
    // The C locale maps to pt_BR, which is why the first case formats as 1.175,62.
    EXPECT_EQ(applicationLocale(QLocale::c()).name(), QStringLiteral("pt_BR"));
}

TEST(ApplicationLanguageTest, QtsOwnTextsArePortuguese) {
    const QLocale before;
    // The test is skipped, not failed, when Qt's Brazilian Portuguese catalog is not installed.
    if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_pt_BR.qm")))
        GTEST_SKIP() << "Qt's translations are not installed: run scripts/setup.sh";
    // Called twice, the setup still leaves the Portuguese texts in place. The default locale is
    // restored afterwards so that later tests see the one they started with.
    setUpApplicationLanguage();
    setUpApplicationLanguage();
    QLocale::setDefault(before);
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("&Nome do arquivo:"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    // Key names are translated as well, so Return shows as "Enter".
    EXPECT_EQ(QKeySequence(Qt::Key_Return).toString(QKeySequence::NativeText), QStringLiteral("Enter"));
}

} // namespace
