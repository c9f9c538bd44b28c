#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace nexor::patch {

// The lines of a text file in a single-byte code page, read in chunks: only one chunk and
// the line being read are held. A line ends at CR LF, LF or a lone CR; a CR at the end of one
// chunk and an LF at the start of the next are one break. After a final line break there is
// no further, empty line.
class ReturnFileLines {
public:
    static constexpr qsizetype kDefaultChunkSize = 64 * 1024;

    // Reads from an open device; a read failure raises FileError.
    explicit ReturnFileLines(QIODevice &device, qsizetype chunkSize = kDefaultChunkSize);

    // Whether every byte has been read.
    bool atEnd();
    // The next line without its break, decoded as Latin-1; the empty text at the end.
    QString readLine();

private:
    // Reads the next chunk; false at the end of the device.
    bool fill();

    QIODevice &m_device;
    QByteArray m_chunk;
    qsizetype m_position = 0;
    qsizetype m_chunkSize;
};

} // namespace nexor::patch
