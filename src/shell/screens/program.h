#pragma once
#include <QString>

#include <functional>
#include <memory>

namespace tv::shell {
struct Session;
}

namespace tv::shell::screens {

class MainWindow;

// What later parts of the program hang on start-up: the main menu and the
// first hub. Each is installed once, by the subsystem that builds it.
struct StartupHooks {
    std::function<void(MainWindow&)> installMenu;
    std::function<void(MainWindow&, int mode)> openSetupHub;
};
StartupHooks& startupHooks();

// A started program: its session and main window. Tests hold one to look at
// what start-up did.
struct Program {
    std::unique_ptr<Session> session;
    std::unique_ptr<MainWindow> window;
    QString error; // set when start-up refused to go on
    ~Program();
};

// Runs start-up in folder (the program folder) and shows the main window;
// on failure returns with error set and nothing left open.
std::unique_ptr<Program> startProgram(const QString& folder);

// The whole program: start-up, the event loop, close-down. Returns the exit code.
int runProgram(const QString& folder);

} // namespace tv::shell::screens
