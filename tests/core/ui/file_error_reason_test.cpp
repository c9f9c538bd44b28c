/*
 * Checks that fileErrorReason turns a QFile failure into a Portuguese reason: each table row opens
 * a path that cannot be opened read-write and compares the text, a write to /dev/full gives the
 * disk-full reason, and an error text it does not know comes back unchanged.
 */
#include "core/file_error_reason.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using nexor::fileErrorReason;

namespace {

TEST(FileErrorReasonTest, CommonCausesAreGivenInPortuguese) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The empty file exists so that a path going through it treats a regular file as a folder.
    QFile existing(dir.filePath("arquivo.txt"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    const struct {
        const char *title;
        QString path;
        const char *reason;
    } cases[] = {
        {"missing folder", dir.filePath("nao-existe/arquivo.txt"), "o arquivo ou a pasta não existe"},
        {"a folder", dir.path(), "o nome é de uma pasta"},
        {"a file as a folder", dir.filePath("arquivo.txt/outro.txt"), "parte do caminho não é uma pasta"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        QFile file(c.path);
        EXPECT_FALSE(file.open(QIODevice::ReadWrite));
        EXPECT_EQ(fileErrorReason(file), QString::fromUtf8(c.reason));
    }
}

TEST(FileErrorReasonTest, AFullDiskIsSaidSoAndOtherTextsPassUnchanged) {
    QFile full("/dev/full");
    // Unbuffered makes the write reach the device at once, so it fails right there and returns -1.
    if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) GTEST_SKIP() << "no /dev/full";
    EXPECT_EQ(full.write("x", 1), -1);
    EXPECT_EQ(fileErrorReason(full), "não há espaço livre no disco");

    // A QFile with no name that was never opened carries a text outside the known causes.
    QFile unknown;
    EXPECT_EQ(fileErrorReason(unknown), unknown.errorString()) << "a text it does not know passes unchanged";
}

} // namespace
