// Loading the patch module as the host does it, against the floor of any plug-in:
//   ModuleLifecycle_Nexorpatch: QLibrary load of libnexorpatch, its entries resolved, the
//     hand-over rows written, DBSync on an open session of a demo database, LibExit, unload;
//   HandOverRows: the rows alone, the database's share of the above;
//   DlopenDlclose_EmptyLibrary: dlopen and dlclose of an empty shared library.
// Prints each and then the ratios. The counter resident=1 tells that the module stayed mapped
// after its unload (the loader asks the dynamic linker), so later loads found it in memory.
#include "erp/erp_database.h"
#include "erp/erp_session.h"
#include "host/host_session.h"
#include "host/module_loader.h"
#include "ratio_reporter.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <dlfcn.h>
#include <memory>

namespace {

using nexor::erp::ErpSession;
using nexor::host::ModuleLoader;
using nexor::host::writeHandOverRows;

// One demo database for the whole run, in a folder of its own, and a session on it.
class DemoSession {
public:
    DemoSession() {
        qputenv("NEXOR_ROLE_PASSWORD", "BENCHROLEPASSWORD");
        qputenv("NEXOR_DEPLOYMENT_FILE", m_dir.filePath(QStringLiteral("deployment.ini")).toUtf8());
        const QString path = m_dir.filePath(QStringLiteral("demo.db"));
        nexor::erp::createErpDatabase(path, nexor::erp::DemoData::With);
        m_session = std::make_unique<ErpSession>(path, QStringLiteral("NEXOR"));
    }
    ErpSession &session() { return *m_session; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ErpSession> m_session;
};

ErpSession &demoSession() {
    static DemoSession demo;
    return demo.session();
}

bool isMapped(const char *library) {
    void *handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

void ModuleLifecycle_Nexorpatch(benchmark::State &state) {
    ErpSession &session = demoSession();
    for (auto _ : state) {
        ModuleLoader module(QStringLiteral(NEXOR_PATCH_LIBRARY));
        module.load();
        writeHandOverRows(session, 1);
        module.dbSync(session.handle());
        module.close();
    }
    state.counters["resident"] = isMapped(NEXOR_PATCH_LIBRARY) ? 1 : 0;
}

void HandOverRows(benchmark::State &state) {
    ErpSession &session = demoSession();
    for (auto _ : state) writeHandOverRows(session, 1);
}

void DlopenDlclose_EmptyLibrary(benchmark::State &state) {
    for (auto _ : state) {
        void *handle = dlopen(NEXOR_EMPTY_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            state.SkipWithError(dlerror());
            break;
        }
        dlclose(handle);
    }
    state.counters["resident"] = isMapped(NEXOR_EMPTY_LIBRARY) ? 1 : 0;
}

BENCHMARK(ModuleLifecycle_Nexorpatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(HandOverRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(DlopenDlclose_EmptyLibrary)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    // The module builds widgets when it is loaded.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printHeading("against dlopen/dlclose of an empty library");
    reporter.printRatio("ModuleLifecycle_Nexorpatch", "DlopenDlclose_EmptyLibrary");
    reporter.printRatio("HandOverRows", "DlopenDlclose_EmptyLibrary");
    benchmark::Shutdown();
    return 0;
}
