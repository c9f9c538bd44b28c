/*
 * Sends every file pick through one process-wide chooser. chooseFile calls the installed function
 * when one is set, and otherwise opens Qt's save or open dialog with a single all-files filter.
 * setFileChooser swaps in a new function and gives back the old one, so a caller can put it back
 * later.
 */
#include "host/file_chooser.h"

#include <QFileDialog>
#include <utility>

namespace nexor::host {

namespace {

QString askWithDialog(QWidget *parent, FileChoice choice, const QString &caption, const QString &current) {
    const QString filters = QStringLiteral("Todos os arquivos (*)");
    return choice == FileChoice::Save ? QFileDialog::getSaveFileName(parent, caption, current, filters)
                                      : QFileDialog::getOpenFileName(parent, caption, current, filters);
}

FileChooser &installedChooser() {
    // A function-local static, so the empty chooser exists on first use and chooseFile falls back
    // to the dialogs until something is installed.
    static FileChooser chooser;
    return chooser;
}

} // namespace

// std::exchange stores the new chooser and returns the previous one, which is what
// ScopedFileChooser keeps to restore.
FileChooser setFileChooser(FileChooser chooser) { return std::exchange(installedChooser(), std::move(chooser)); }

QString chooseFile(QWidget *parent, FileChoice choice, const QString &caption, const QString &current) {
    const FileChooser &chooser = installedChooser();
    return chooser ? chooser(parent, choice, caption, current) : askWithDialog(parent, choice, caption, current);
}

} // namespace nexor::host
