/*
 * Turns the main window's command line into MainWindowOptions: only --db, --user and --language
 * are taken, and any positional word is refused.
 */
#include "host/main_window_options.h"

#include "host/command_arguments.h"

namespace nexor::host {

namespace {

int languageOf(const QString &text) {
    static const QStringList languages{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    const qsizetype index = languages.indexOf(text);
    // The result is the text's position in the list plus one, so "2" sits at index 1 and gives 2;
    // any other text, such as "01" or "", throws.
    if (index < 0) throw UsageError(QStringLiteral("Idioma inválido: %1 (use 1, 2 ou 3)").arg(text));
    return int(index) + 1;
}

} // namespace

MainWindowOptions parseMainWindowOptions(const QStringList &arguments) {
    const QString db = QStringLiteral("--db");
    const QString user = QStringLiteral("--user");
    const QString language = QStringLiteral("--language");
    const CommandArguments args(arguments, {db, user, language}, {});
    args.refusePositional();
    MainWindowOptions options;
    options.database = args.value(db);
    options.user = args.user();
    // The language is parsed only when given; otherwise the struct's 1 stays.
    if (const auto given = args.value(language)) options.language = languageOf(*given);
    return options;
}

} // namespace nexor::host
