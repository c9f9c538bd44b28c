/*
 * Gathers written bytes into blocks of up to 256 KiB and hands each block to m_file, which is
 * opened write-only and unbuffered, so the device sees few large writes. commit writes the last
 * block and then commits m_file. Any failure throws FileError carrying the path and the reason.
 */
#include "module/custody/atomic_file_writer.h"

#include "core/errors.h"
#include "core/file_error_reason.h"

namespace nexor::patch {

namespace {
constexpr qsizetype kBlockSize = 256 * 1024;
} // namespace

AtomicFileWriter::AtomicFileWriter(const QString &path) : m_path(path), m_file(path) {
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) fail();
    m_block.reserve(kBlockSize);
}

void AtomicFileWriter::write(QByteArrayView bytes) {
    // A single write larger than a block is still appended whole after the flush.
    if (m_block.size() + bytes.size() > kBlockSize) flush();
    m_block.append(bytes);
}

void AtomicFileWriter::flush() {
    if (m_block.isEmpty()) return;
    if (m_file.write(m_block) != m_block.size()) fail();
    m_block.resize(0);  // keeps the capacity for the next block
}

void AtomicFileWriter::commit() {
    flush();
    if (!m_file.commit()) fail();
}

void AtomicFileWriter::fail() {
    throw FileError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(m_path, fileErrorReason(m_file)));
}

} // namespace nexor::patch
