#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

namespace nexor {

// A file that appears at its path only when it is complete: the bytes go to a temporary
// file beside it in large blocks, and commit() moves it into place. Destroyed without
// commit, it leaves no temporary behind and any earlier file of that name untouched.
class AtomicFileWriter {
public:
    // Throws FileError when the path names something other than a regular file (a folder,
    // a device, a FIFO), which is never replaced, or when the temporary cannot be created.
    explicit AtomicFileWriter(const QString &path);

    void write(QByteArrayView bytes);
    // Writes what is pending and moves the file into place; throws FileError.
    void commit();

private:
    void flush();
    [[noreturn]] void fail(const QString &reason) const;

    QString m_path;
    QSaveFile m_file;
    QByteArray m_block;
};

} // namespace nexor
