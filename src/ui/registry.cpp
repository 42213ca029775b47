/*
 * Keeps one program-wide map from a target's name to the function that opens it, filled by
 * registration and read by lookups.
 */
#include "ui/registry.h"

#include <QMap>

namespace tv::ui {

namespace {
QMap<QString, Opener>& targets()
{
    // Built on the first call, so static registrations in other source files can run in any order.
    static QMap<QString, Opener> t;
    return t;
}
} // namespace

void registerTarget(const QString& name, Opener opener) { targets().insert(name, std::move(opener)); }

bool hasTarget(const QString& name) { return targets().contains(name); }

bool openTarget(const QString& name, shell::Session& s, QWidget* parent)
{
    const auto it = targets().constFind(name);
    if (it == targets().constEnd())
        return false;
    it.value()(s, parent);
    return true;
}

QStringList targetNames() { return targets().keys(); }

} // namespace tv::ui
