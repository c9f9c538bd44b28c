#include "module/api/nexor_patch.h"

#include <QApplication>
#include <QLibrary>
#include <gtest/gtest.h>

namespace {

// Without a QApplication in the host, the module makes its own when loaded and releases it
// in LibExit.
TEST(ModuleWithoutHostApplication, MakesItsOwnApplicationAndReleasesIt) {
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    QLibrary library(QStringLiteral(NEXOR_PATCH_LIBRARY));
    ASSERT_TRUE(library.load()) << library.errorString().toStdString();
    EXPECT_NE(qobject_cast<QApplication *>(QCoreApplication::instance()), nullptr);

    auto libExit = reinterpret_cast<nexor::patch::LibExitEntry>(library.resolve("LibExit"));
    ASSERT_NE(libExit, nullptr);
    libExit();
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
    libExit();
    EXPECT_TRUE(library.unload());
}

} // namespace
