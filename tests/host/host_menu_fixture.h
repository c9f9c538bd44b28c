#pragma once

#include "custody_fixture.h"

#include "core/ui/application.h"
#include "core/ui/scripted_dialogs.h"
#include "host/host_session.h"
#include "host/main_window.h"

#include <memory>

// The host's main window on NEXOR's session over a copy of the demo database, with the menu
// items addFeatures puts there, and message boxes answered by script.
class HostMenuFixture : public CustodyFixture {
protected:
    using AddFeatures = void (*)(nexor::host::HostMainWindow &, nexor::host::HostSession &);
    explicit HostMenuFixture(AddFeatures addFeatures) : m_addFeatures(addFeatures) {}

    void SetUp() override {
        CustodyFixture::SetUp();
        host = std::make_unique<nexor::host::HostSession>(database, QStringLiteral("NEXOR"), 1);
        host->start();
        mainWindow = std::make_unique<nexor::host::HostMainWindow>(application, host->session());
        m_addFeatures(*mainWindow, *host);
    }
    void TearDown() override {
        mainWindow.reset();
        host.reset();
        CustodyFixture::TearDown();
    }

    nexor::ui::ScriptedDialogs dialogs;
    nexor::ui::ScopedDialogs installed{dialogs};
    nexor::ui::Application application;
    std::unique_ptr<nexor::host::HostSession> host;
    std::unique_ptr<nexor::host::HostMainWindow> mainWindow;

private:
    AddFeatures m_addFeatures;
};
