#pragma once
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace tv::shell {
struct Session;
}

namespace tv::ui {

// Menus and hubs open their targets by name. A target is a screen (opened
// modal) or a launcher that prepares one; each subsystem registers its own, so
// an entry whose target is not built yet simply stays disabled.
using Opener = std::function<void(shell::Session& s, QWidget* parent)>;

void registerTarget(const QString& name, Opener opener);
bool hasTarget(const QString& name);
// Opens the target; false when no target of that name is registered.
bool openTarget(const QString& name, shell::Session& s, QWidget* parent);
QStringList targetNames();

// Registers at program load: `static const ui::TargetRegistration r("ledgers", ...);`
// in a screens/ source file (the program links every screens library whole).
struct TargetRegistration {
    TargetRegistration(const QString& name, Opener opener) { registerTarget(name, std::move(opener)); }
};

} // namespace tv::ui
