/*
 * Sets the locale and Qt's translations up once per application object, marked by a dynamic
 * property on it. The default locale becomes the system's, or Brazilian Portuguese when the
 * system's is C. Qt's pt_BR catalogue is installed when it loads. A translator with no file names
 * the Return key in shortcuts.
 */
#include "core/i18n/application_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QVariant>

namespace nexor::i18n {

namespace {
const char kSetUpProperty[] = "nexorApplicationLanguage";

// Key names that Qt's Portuguese catalogue leaves in English: the key is "Enter" on the
// keyboards of Brazil.
class KeyNames : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    // Only one text is answered; the empty result for the rest lets Qt use the other installed
    // translators.
    QString translate(const char *context, const char *sourceText, const char *, int) const override {
        if (qstrcmp(context, "QShortcut") == 0 && qstrcmp(sourceText, "Return") == 0) return QStringLiteral("Enter");
        return {};
    }
};
} // namespace

QLocale applicationLocale(const QLocale &system) {
    if (system.language() == QLocale::C) return QLocale(QLocale::Portuguese, QLocale::Brazil);
    return system;
}

void setUpApplicationLanguage() {
    QCoreApplication *application = QCoreApplication::instance();
    // Without an application object nothing is set; the property makes a second call return at
    // once.
    if (!application || application->property(kSetUpProperty).toBool()) return;
    application->setProperty(kSetUpProperty, true);
    QLocale::setDefault(applicationLocale(QLocale::system()));
    // Parented to the application so it lives as long as the application does; deleted at once
    // when the catalogue does not load.
    auto *translator = new QTranslator(application);
    if (translator->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
    // Installed last because Qt asks the most recently installed translator first, so "Enter" wins
    // over the catalogue's text.
    QCoreApplication::installTranslator(new KeyNames(application));
}

} // namespace nexor::i18n
