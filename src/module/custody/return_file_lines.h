#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class QIODevice;

namespace nexor::patch {

// The lines of a text file in a single-byte code page, read in chunks: only one chunk and
// the line being read are held. A line ends at CR LF, LF or a lone CR; a CR at the end of one
// chunk and an LF at the start of the next are one break. After a final line break there is
// no further, empty line. A line longer than the limit is never read whole: it ends the
// reading, so a file of one endless line costs no more memory than a short one.
class ReturnFileLines {
public:
    static constexpr qsizetype kDefaultChunkSize = 64 * 1024;

    // Reads from an open device lines of at most maxLineLength characters (breaks not
    // counted); a read failure raises FileError.
    ReturnFileLines(QIODevice &device, qsizetype maxLineLength, qsizetype chunkSize = kDefaultChunkSize);

    // Whether every byte has been read, or a line was too long.
    bool atEnd();
    // The next line without its break, decoded as Latin-1; the empty text at the end.
    // Nothing when the line is longer than the limit: the rest of the device is left unread.
    std::optional<QString> readLine();

private:
    // Reads the next chunk; false at the end of the device.
    bool fill();

    QIODevice &m_device;
    QByteArray m_chunk;
    qsizetype m_position = 0;
    qsizetype m_maxLineLength;
    qsizetype m_chunkSize;
    bool m_stopped = false;
};

} // namespace nexor::patch
