#include "core/errors.h"
#include "module/custody/return_file_lines.h"

#include <QBuffer>
#include <algorithm>
#include <gtest/gtest.h>

using namespace nexor;
using namespace nexor::patch;

namespace {

constexpr qsizetype kNoLimit = 1 << 20;

// The lines as the return reader takes them: always a first line, then one per line left;
// a line over the limit as "<too long>".
QStringList readAll(QIODevice &device, qsizetype chunkSize, qsizetype maxLineLength = kNoLimit) {
    ReturnFileLines lines(device, maxLineLength, chunkSize);
    const auto next = [&] { return lines.readLine().value_or(QStringLiteral("<too long>")); };
    QStringList read{next()};
    while (!lines.atEnd()) read << next();
    return read;
}

TEST(ReturnFileLines, BreaksAtCrLfLfOrCrInAnyChunkSizeAndStopsAtALineOverTheLimit) {
    const struct {
        const char *use;
        QByteArray bytes;
        QStringList lines;
        qsizetype maxLineLength = kNoLimit;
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
        {"at the limit", "abc\r\nde\nfgh", {"abc", "de", "fgh"}, 3},
        {"over it, further lines unread", "ab\r\ncdef\r\ngh\r\n", {"ab", "<too long>"}, 3},
        {"a first line over it", "abcd", {"<too long>"}, 3},
        {"over it without a break", "ab\ncdefgh", {"ab", "<too long>"}, 3},
    };
    // Chunks of one to three bytes end some lines inside their break, between CR and LF, and
    // some lines over the limit in their middle.
    for (const auto &c : cases) {
        for (const qsizetype chunkSize : {qsizetype(1), qsizetype(2), qsizetype(3), ReturnFileLines::kDefaultChunkSize}) {
            QBuffer buffer;
            buffer.setData(c.bytes);
            ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
            EXPECT_EQ(readAll(buffer, chunkSize, c.maxLineLength), c.lines) << c.use << ", chunks of " << chunkSize;
        }
    }
}

// Endless bytes without a line break, as /dev/zero gives them.
class EndlessDevice final : public QIODevice {
public:
    qint64 bytesRead = 0;

protected:
    qint64 readData(char *data, qint64 size) override {
        std::fill_n(data, size, 'x');
        bytesRead += size;
        return size;
    }
    qint64 writeData(const char *, qint64) override { return -1; }
};

TEST(ReturnFileLines, AnEndlessLineIsRefusedAfterOneChunk) {
    EndlessDevice device;
    ASSERT_TRUE(device.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    ReturnFileLines lines(device, 250);
    EXPECT_EQ(lines.readLine(), std::nullopt);
    EXPECT_TRUE(lines.atEnd());
    EXPECT_EQ(device.bytesRead, ReturnFileLines::kDefaultChunkSize);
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
    ReturnFileLines lines(device, kNoLimit);
    try {
        lines.readLine();
        FAIL() << "no error";
    } catch (const FileError &e) {
        EXPECT_TRUE(e.message().endsWith(QStringLiteral(": disco removido"))) << e.message().toStdString();
    }
}

} // namespace
