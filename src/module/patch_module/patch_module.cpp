/*
 * Runs the module's single life cycle. startUp, at library load, makes the application object, the
 * module-wide lookups, the error dialog and the data module, and stores any failure so that
 * checkUsable can raise it at every entry. dbSync binds the data module's database to the host's
 * session handle and takes the host's hand-over parameters. libExit releases the module objects
 * and then the toolkit, only once; unload runs it when the library goes without it. The objects
 * are held through QPointer, so a reference becomes null when its object is destroyed elsewhere.
 */
#include "module/patch_module/patch_module.h"

#include "core/db/database.h"
#include "core/errors.h"
#include "core/db/format_settings.h"
#include "core/i18n/application_language.h"
#include "core/i18n/language_dispatcher.h"
#include "core/i18n/toolkit_texts.h"
#include "core/report/design_fonts.h"
#include "core/ui/application.h"
#include "module/errors/error_window.h"
#include "module/framework/lookups/statement_lookup.h"
#include "module/framework/lookups/earlier_column_lookup.h"
#include "module/framework/lookups/column_lookup.h"
#include "module/framework/lookups/report_lookup.h"
#include "module/session/data_module.h"
#include "module/session/database_routines.h"

#include <QApplication>

namespace nexor::patch {

namespace {
// QApplication needs argc and argv to stay valid for as long as it lives, so they are kept at file
// scope rather than on the stack.
int g_argc = 1;
char g_programName[] = "nexorpatch";
char *g_argv[] = {g_programName, nullptr};

// Reads the LANGUAGE parameter as an integer; a missing or non-numeric value gives 1. For example,
// "LANGUAGE=2" gives 2 and "LANGUAGE=x" gives 1.
int languageOf(const db::ConnectionParams &params) {
    bool ok = false;
    const int language = params.valueOr(QStringLiteral("LANGUAGE"), QString()).toInt(&ok);
    return ok ? language : 1;
}

template <class T>
void releaseReference(ui::Application &application, QPointer<T> &reference) {
    // The reference is emptied before the object is released, so a second call, or code that runs
    // during the release, finds it already null.
    T *object = reference.data();
    reference.clear();
    if (object) application.release(object);
}
} // namespace

PatchModule &PatchModule::instance() {
    // A function-local static, built on the first call. Its initialization is thread-safe under
    // C++11.
    static PatchModule module;
    return module;
}

// Runs from a static object's constructor at load, where an exception cannot be reported. The
// failure is kept for checkUsable instead.
void PatchModule::startUp() noexcept {
    try {
        initializeToolkit();
        createModuleObjects();
        defaultFormatSettings().shortDateFormat = QStringLiteral("dd/mm/yyyy");
    } catch (...) {
        m_startUpFailure = std::current_exception();
    }
}

void PatchModule::initializeToolkit() {
    // Qt runs one QApplication per process: the host's when it has one.
    if (!QCoreApplication::instance()) m_ownApplication = std::make_unique<QApplication>(g_argc, g_argv);
    else if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        throw Error(QStringLiteral("O módulo precisa de uma aplicação com janelas (QApplication) no processo do host"));
    // The fonts and language are set up only once a QApplication is known to exist, whether it is
    // the host's or the module's own.
    report::DesignFonts::registerWithApplication();
    i18n::setUpApplicationLanguage();
    // The application object is a child of whichever QCoreApplication runs. The toolkit counts as
    // initialized only after every step above has succeeded.
    m_application = new ui::Application(QCoreApplication::instance());
    m_application->setObjectName(QStringLiteral("NexorPatchApplication"));
    m_toolkitInitialized = true;
}

void PatchModule::createModuleObjects() {
    // The lookups make their controls when they are first opened: the occurrence register opens
    // F_PesquisaGlobal only when asked for a lookup, and only a host opens the others, by name.
    m_context.F_PesquisaGlobal = application().createForm<TF_PesquisaGlobal>(application(), nullptr, LookupBuild::OnFirstUse);
    m_context.F_PesquisaGlobal2 = application().createForm<TF_PesquisaGlobal2>(application(), nullptr, LookupBuild::OnFirstUse);
    m_context.F_PesquisaGlobal5 = application().createForm<TF_PesquisaGlobal5>(application(), nullptr, LookupBuild::OnFirstUse);
    m_context.F_PesquisaGlobal5Report =
        application().createForm<TF_PesquisaGlobal5Report>(application(), nullptr, LookupBuild::OnFirstUse);
    F_Erro = application().createForm<TF_Erro>(application(), m_context);
    // The data module is parented to the application object and adopted by it, and only then
    // stored in the context the windows receive.
    auto *dataModule = new TDataModule_Library(m_application.data());
    application().adopt(dataModule);
    m_context.DataModule_Library = dataModule;
}

ui::Application &PatchModule::application() {
    // This fails both before start-up has made the object and after finalizeToolkit has deleted
    // it, which nulls the QPointer.
    if (!m_application) throw Error(QStringLiteral("O módulo não está carregado"));
    return *m_application;
}

void PatchModule::checkUsable() const {
    // A start-up failure is reported ahead of a release, so its original error is what every entry
    // raises.
    if (m_startUpFailure) std::rethrow_exception(m_startUpFailure);
    if (m_released) throw Error(QStringLiteral("O módulo já foi liberado (LibExit)"));
}

void PatchModule::dbSync(void *databaseHandle) {
    checkUsable();
    ui::Application &app = application();
    app.applicationWindow();
    // The handler captures the dialog through a QPointer. Once the dialog is gone, the error is
    // rethrown to the caller instead of being shown.
    QPointer<TF_Erro> dialog = F_Erro;
    app.setErrorHandler([dialog](QObject *sender, const Error &error) {
        if (!dialog) throw error;
        dialog->Translate(sender, error);
    });
    db::Database &database = *m_context.DataModule_Library->Database1;
    // The data sets and the connection are closed before the host's handle is attached. The handle
    // is attached once to read the hand-over rows and detached, and the parameter text is replaced
    // by them. It is then attached again, so the parameters in place at that attachment are the
    // host's.
    database.closeDataSets();
    database.close();
    database.attach(databaseHandle);
    const QString handOver = LeParametrosSessao();
    database.detach();
    database.params().setText(handOver);
    database.attach(databaseHandle);
    // The language comes from the LANGUAGE line of the hand-over, or 1 when it is missing or not a
    // number.
    m_context.DataModule_Library->siLangDispatcher_Main->setActiveLanguage(languageOf(database.params()));
}

void PatchModule::libExit() {
    if (m_released) return;
    // The flag is set before anything is released, so a second call returns at once even if a
    // release below throws.
    m_released = true;
    if (m_application) {
        releaseReference(*m_application, m_context.F_PesquisaGlobal);
        releaseReference(*m_application, m_context.F_PesquisaGlobal2);
        releaseReference(*m_application, m_context.F_PesquisaGlobal5);
        releaseReference(*m_application, m_context.F_PesquisaGlobal5Report);
        releaseReference(*m_application, F_Erro);
        releaseReference(*m_application, m_context.DataModule_Library);
    }
    finalizeToolkit();
}

void PatchModule::finalizeToolkit() {
    if (!m_toolkitInitialized) return;
    m_toolkitInitialized = false;
    i18n::setToolkitTranslations({});
    // The application object is deleted before the module's own QApplication, whose destruction
    // would otherwise delete it as a child. When the host owns the QApplication, the reset does
    // nothing.
    delete m_application.data();
    m_ownApplication.reset();
}

void PatchModule::unload() noexcept {
    try {
        libExit();
    } catch (...) {
        // The library is going away; nothing can report this any more.
    }
}

} // namespace nexor::patch
