#pragma once

#include <QString>
#include <functional>

class QBoxLayout;
class QToolButton;
class QWidget;

namespace nexor::ui {
class Form;
}

namespace nexor::host {

// What the host's custody windows share: the tool bar of the ERP's windows and the choice of
// a file.

// Puts the tool bar at the top of the window's layout with "&Sair" (B_Sair), which closes
// the window, as Esc does.
QToolButton *addExitToolBar(ui::Form &window, QBoxLayout &layout);

// Whether the file chosen is to be written or read.
enum class FileChoice { Save, Open };

// Picks a file: a full file name, or empty when the user cancelled. start is the file or
// folder the choice starts from; filter the patterns offered ("Arquivos de remessa (*.REM)").
// The process has one chooser; by default it is Qt's save or open dialog. Tests put their
// own in its place.
using FileChooser =
    std::function<QString(QWidget *parent, FileChoice choice, const QString &caption, const QString &start, const QString &filter)>;

// Installs a chooser; an empty one brings back the dialogs. Gives the one before.
FileChooser setFileChooser(FileChooser chooser);

// The file chosen, starting from current, or from the folder of the last file chosen when
// current is empty; empty when cancelled.
QString chooseFile(QWidget *parent, FileChoice choice, const QString &caption, const QString &current, const QString &filter);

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
