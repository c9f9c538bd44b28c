#include "core/errors.h"
#include "module/custody/return_file_lines.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace nexor;
using namespace nexor::patch;

namespace {

// The lines as the return reader takes them: always a first line, then one per line left.
QStringList readAll(QIODevice &device, qsizetype chunkSize) {
    ReturnFileLines lines(device, chunkSize);
    QStringList read{lines.readLine()};
    while (!lines.atEnd()) read << lines.readLine();
    return read;
}

TEST(ReturnFileLines, BreaksAtCrLfLfOrCrInAnyChunkSize) {
    const struct {
        const char *use;
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"CR LF", "ab\r\ncd\r\n", {"ab", "cd"}},
        {"LF", "ab\ncd\n", {"ab", "cd"}},
        {"CR", "ab\rcd\r", {"ab", "cd"}},
        {"mixed", "ab\r\ncd\nef\rgh", {"ab", "cd", "ef", "gh"}},
        {"no final break", "ab\ncd", {"ab", "cd"}},
        {"empty lines", "\r\n\n\r\r\nx", {"", "", "", "", "x"}},
        {"empty", "", {""}},
        {"a break only", "\r\n", {""}},
        {"Latin-1", "S\xe3o Jo\xe3o\r\n", {QStringLiteral("São João")}},
    };
    // Chunks of one to three bytes end some lines inside their break, between CR and LF.
    for (const auto &c : cases) {
        for (const qsizetype chunkSize : {qsizetype(1), qsizetype(2), qsizetype(3), ReturnFileLines::kDefaultChunkSize}) {
            QBuffer buffer;
            buffer.setData(c.bytes);
            ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
            EXPECT_EQ(readAll(buffer, chunkSize), c.lines) << c.use << ", chunks of " << chunkSize;
        }
    }
}

// A device whose reads fail, as a file on a removed disk.
class FailingDevice final : public QIODevice {
protected:
    qint64 readData(char *, qint64) override {
        setErrorString(QStringLiteral("disco removido"));
        return -1;
    }
    qint64 writeData(const char *, qint64) override { return -1; }
};

TEST(ReturnFileLines, AFailedReadIsAFileError) {
    FailingDevice device;
    ASSERT_TRUE(device.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    ReturnFileLines lines(device);
    try {
        lines.readLine();
        FAIL() << "no error";
    } catch (const FileError &e) {
        EXPECT_TRUE(e.message().endsWith(QStringLiteral(": disco removido"))) << e.message().toStdString();
    }
}

} // namespace
