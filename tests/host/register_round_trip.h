#pragma once

namespace nexor::host {
class HostMainWindow;
class HostSession;
}
namespace nexor::ui {
class ScriptedDialogs;
}

// A row the host inserts shows in the non-modal register opened from the menu, and the
// register's delete of it is seen by the host: the register works on the host's own session.
void expectRegisterSharesTheHostsSession(nexor::host::HostSession &host, nexor::host::HostMainWindow &mainWindow,
                                         nexor::ui::ScriptedDialogs &dialogs);
