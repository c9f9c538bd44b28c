// Arbitrary bytes through the return file's line reader. The first two bytes choose the chunk
// size (small ones cut lines and CR LF pairs apart) and the longest line allowed. In every
// chunk size the reader gives the same lines; none holds a line break or passes the limit;
// unless a line was too long, together they hold every byte but the breaks, in order.
#include "module/custody/return_file_lines.h"

#include <QBuffer>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using nexor::patch::ReturnFileLines;

namespace {

struct Lines {
    QStringList lines;
    bool tooLong = false;

    bool operator==(const Lines &) const = default;
};

Lines readAll(const QByteArray &bytes, qsizetype chunkSize, qsizetype maxLineLength) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    ReturnFileLines reader(buffer, maxLineLength, chunkSize);
    Lines read;
    do {
        const std::optional<QString> line = reader.readLine();
        if (!line) {
            read.tooLong = true;
            break;
        }
        read.lines << *line;
    } while (!reader.atEnd());
    return read;
}

void check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2) return 0;
    const qsizetype chunkSize = 1 + data[0] % 16;
    const qsizetype maxLineLength = data[1];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));

    const Lines whole = readAll(bytes, ReturnFileLines::kDefaultChunkSize, maxLineLength);
    check(readAll(bytes, chunkSize, maxLineLength) == whole);
    for (const QString &line : whole.lines) {
        check(line.size() <= maxLineLength);
        check(!line.contains(u'\r') && !line.contains(u'\n'));
    }
    if (!whole.tooLong) {
        QByteArray withoutBreaks = bytes;
        withoutBreaks.replace('\r', QByteArray()).replace('\n', QByteArray());
        check(whole.lines.join(QString()) == QString::fromLatin1(withoutBreaks));
    }
    return 0;
}
