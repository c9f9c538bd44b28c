#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QTemporaryFile>

namespace nexor {

// A file that appears at its path only when it is complete: the bytes go to a temporary
// file beside it in large blocks, and commit() moves it into place. Destroyed without
// commit, it leaves no temporary behind and any earlier file of that name untouched.
//
// The temporary is hidden and named so that it cannot be mistaken for the file itself:
// ".NAME.nexor-PID-XXXXXX". Should the process die before commit, the next writer of the
// same file removes what the dead process left (a temporary whose process is gone).
class AtomicFileWriter {
public:
    // Throws FileError when the path names something other than a regular file (a folder,
    // a device, a FIFO), which is never replaced, or when the temporary cannot be created.
    explicit AtomicFileWriter(const QString &path);

    void write(QByteArrayView bytes);
    // Writes what is pending and moves the file into place; throws FileError.
    void commit();

    // The name pattern of the temporaries of a file, for the tests of leftovers: the
    // process id and six characters follow it.
    static QString temporaryPrefix(const QString &path);

private:
    void flush();
    [[noreturn]] void fail(const QString &reason) const;

    QString m_path;
    QTemporaryFile m_file;
    QByteArray m_block;
};

} // namespace nexor
