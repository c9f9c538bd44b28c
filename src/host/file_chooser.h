#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace nexor::host {

// Whether the file chosen is to be written or read.
enum class FileChoice { Save, Open };

// Picks a file for the host's windows: a full file name, or empty when the user cancelled.
// The process has one chooser; by default it is Qt's save or open dialog. Tests put their
// own in its place.
using FileChooser = std::function<QString(QWidget *parent, FileChoice choice, const QString &caption, const QString &current)>;

// Installs a chooser; an empty one brings back the dialogs. Gives the one before.
FileChooser setFileChooser(FileChooser chooser);

// The file chosen, starting from current; empty when cancelled.
QString chooseFile(QWidget *parent, FileChoice choice, const QString &caption, const QString &current);

// Installs a chooser for the lifetime of this object and restores the previous one after.
class ScopedFileChooser {
public:
    explicit ScopedFileChooser(FileChooser chooser) : m_previous(setFileChooser(std::move(chooser))) {}
    ~ScopedFileChooser() { setFileChooser(std::move(m_previous)); }
    ScopedFileChooser(const ScopedFileChooser &) = delete;
    ScopedFileChooser &operator=(const ScopedFileChooser &) = delete;

private:
    FileChooser m_previous;
};

} // namespace nexor::host
