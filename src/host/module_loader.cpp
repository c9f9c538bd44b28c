/*
 * Loads the patch module with QLibrary, resolves its DBSync and LibExit entries, and routes calls
 * into it so that any exception leaves as one built by the host's code. load must come before
 * dbSync and entry, which check m_loaded through resolve or checkLoaded. close clears the entries
 * and the flag before calling LibExit, so it runs at most once per load.
 */
#include "host/module_loader.h"

#include "core/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <exception>
#include <utility>

namespace nexor::host {

namespace {

// The text in memory of the host's own: a message written as a literal in the module points
// into the module's code.
QString ownCopy(const QString &text) { return QString(text.constData(), text.size()); }

// A copy of the failure made by the host's code, so that it outlives the module that threw it.
std::exception_ptr hostCopyOf(const std::exception_ptr &failure) {
    // Rethrowing sorts the failure by type. SilentAbort is caught first so that it stays a
    // SilentAbort instead of becoming a message, and a thrown value of any other type becomes a
    // generic Error.
    try {
        std::rethrow_exception(failure);
    } catch (const SilentAbort &) {
        return std::make_exception_ptr(SilentAbort());
    } catch (const Error &e) {
        return std::make_exception_ptr(Error(ownCopy(e.message())));
    } catch (const std::exception &e) {
        return std::make_exception_ptr(Error(QString::fromUtf8(e.what())));
    } catch (...) {
        return std::make_exception_ptr(Error(QStringLiteral("Erro inesperado")));
    }
}

} // namespace

ModuleLoader::ModuleLoader(const QString &fileName) : m_library(fileName) {}

ModuleLoader::~ModuleLoader() {
    try {
        close();
    } catch (...) {
        // Whoever needs to show a failing LibExit closes before destroying the loader.
    }
}

QString ModuleLoader::defaultFileName() {
    // A non-empty NEXOR_PATCH_MODULE wins; an unset or empty one falls back to the library name in
    // the executable's folder.
    const QString named = qEnvironmentVariable("NEXOR_PATCH_MODULE");
    if (!named.isEmpty()) return named;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(patch::kLibraryName));
}

void ModuleLoader::load() {
    if (m_loaded) return;
    if (!m_library.load())
        throw FileError(QStringLiteral("Não foi possível carregar o módulo %1: %2").arg(m_library.fileName(), m_library.errorString()));
    // m_loaded is set before resolving because entry goes through resolve, which refuses an
    // unloaded module. A missing entry makes the catch reset the state and unload before
    // rethrowing.
    m_loaded = true;
    try {
        m_dbSync = entry<patch::DBSyncEntry>("DBSync");
        m_libExit = entry<patch::LibExitEntry>("LibExit");
    } catch (...) {
        m_loaded = false;
        m_dbSync = nullptr;
        m_libExit = nullptr;
        m_library.unload();
        throw;
    }
}

void ModuleLoader::dbSync(void *databaseHandle) {
    checkLoaded();
    // The two reserved arguments are passed as null.
    call([&] { m_dbSync(nullptr, databaseHandle, nullptr); });
}

void ModuleLoader::call(const std::function<void()> &entryCall) {
    try {
        entryCall();
    } catch (...) {
        std::rethrow_exception(hostCopyOf(std::current_exception()));
    }
}

void ModuleLoader::close() {
    if (!m_loaded) return;
    // The entries are cleared and m_loaded is dropped before LibExit runs, so a throwing LibExit
    // still leaves the loader closed and a later close returns at once.
    const patch::LibExitEntry libExit = std::exchange(m_libExit, nullptr);
    m_dbSync = nullptr;
    m_loaded = false;
    std::exception_ptr failure;
    try {
        libExit();
    } catch (...) {
        failure = hostCopyOf(std::current_exception());
    }
    // The library is unloaded before the rethrow; the failure was already copied by the host, so
    // its message does not point into the unloaded module.
    m_library.unload();
    if (failure) std::rethrow_exception(failure);
}

QFunctionPointer ModuleLoader::resolve(const char *name) {
    checkLoaded();
    const QFunctionPointer function = m_library.resolve(name);
    if (!function)
        throw Error(QStringLiteral("O módulo %1 não tem a entrada %2").arg(m_library.fileName(), QString::fromLatin1(name)));
    return function;
}

void ModuleLoader::checkLoaded() const {
    if (!m_loaded) throw Error(QStringLiteral("O módulo %1 não está carregado").arg(m_library.fileName()));
}

} // namespace nexor::host
