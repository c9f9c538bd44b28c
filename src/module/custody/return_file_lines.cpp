/*
 * Splits a device into lines by reading fixed-size chunks into m_chunk and scanning for CR or LF
 * from m_position. A line that runs past the end of a chunk is gathered in a local buffer until
 * its break appears. atEnd refills the chunk on demand, so both atEnd and readLine advance the
 * device. Going over the length limit sets m_stopped, and after that atEnd stays true.
 */
#include "module/custody/return_file_lines.h"

#include "core/errors.h"
#include "core/escaped_controls.h"
#include "core/file_error_reason.h"

#include <QFileDevice>
#include <QIODevice>

namespace nexor::patch {

namespace {

qsizetype findBreak(const QByteArray &bytes, qsizetype from) {
    for (qsizetype i = from; i < bytes.size(); ++i)
        if (bytes[i] == '\n' || bytes[i] == '\r') return i;
    return -1;
}

QString readFailure(const QIODevice &device) {
    const auto *file = qobject_cast<const QFileDevice *>(&device);
    return QStringLiteral("Não foi possível ler o arquivo %1: %2")
        .arg(file ? escapedControls(file->fileName()) : QString(), file ? fileErrorReason(*file) : device.errorString());
}

} // namespace

ReturnFileLines::ReturnFileLines(QIODevice &device, qsizetype maxLineLength, qsizetype chunkSize)
    : m_device(device), m_maxLineLength(qMax<qsizetype>(0, maxLineLength)), m_chunkSize(qMax<qsizetype>(1, chunkSize)) {}

bool ReturnFileLines::fill() {
    m_chunk.resize(m_chunkSize);
    const qint64 read = m_device.read(m_chunk.data(), m_chunkSize);
    if (read < 0) throw FileError(readFailure(m_device));
    m_chunk.resize(read);
    m_position = 0;
    return read > 0;
}

bool ReturnFileLines::atEnd() { return m_stopped || (m_position >= m_chunk.size() && !fill()); }

std::optional<QString> ReturnFileLines::readLine() {
    QByteArray carried;  // the start of a line that crosses chunks
    while (!atEnd()) {
        const qsizetype end = findBreak(m_chunk, m_position);
        // Counts what the line would hold so far, the carried part included, before copying any
        // more: 200 carried bytes plus 60 before a break go over a limit of 250.
        const qsizetype length = carried.size() + (end < 0 ? m_chunk.size() : end) - m_position;
        if (length > m_maxLineLength) {
            m_stopped = true;
            m_chunk.clear();
            return std::nullopt;
        }
        if (end < 0) {
            carried.append(QByteArrayView(m_chunk).sliced(m_position));
            m_position = m_chunk.size();
            continue;
        }
        const QByteArrayView tail = QByteArrayView(m_chunk).sliced(m_position, end - m_position);
        const QString line = carried.isEmpty() ? QString::fromLatin1(tail) : QString::fromLatin1(carried.append(tail));
        m_position = end + 1;
        // atEnd may refill the chunk and reset m_position to 0, so a CR that ends one chunk still
        // pairs with an LF that starts the next.
        if (m_chunk[end] == '\r' && !atEnd() && m_chunk[m_position] == '\n') ++m_position;
        return line;
    }
    return QString::fromLatin1(carried);
}

} // namespace nexor::patch
