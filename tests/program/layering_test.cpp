// The folders under src/ are layered as CMakeLists.txt lists the subsystems,
// bottom first: a file includes only from its own folder, from the folders
// listed before its own, and, in a screens/ folder, from ui. Logic never
// includes a screen, a screen never includes another subsystem's screens (they
// reach each other by name through the registry), and src/app sits on top.
// The order is read from CMakeLists.txt itself, so there is one list to keep.
#include "testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Includes that still reach up, each as "file -> included header". A step that
// removes one removes its line; a line no longer needed fails the check too.
const QStringList kKnownExceptions = {};

QStringList layerOrder(const QString& cmakeLists)
{
    QStringList order;
    static const QRegularExpression re(QStringLiteral(R"(^\s*tv_subsystem\(\s*(\w+))"),
                                       QRegularExpression::MultilineOption);
    auto it = re.globalMatch(tv::test::readText(cmakeLists));
    while (it.hasNext())
        order << it.next().captured(1);
    return order;
}

struct Folder {
    QString subsystem; // first path part under src/
    bool screens = false;
    QString name() const { return screens ? subsystem + QStringLiteral("/screens") : subsystem; }
};

Folder folderOf(const QString& relPath)
{
    const QStringList parts = relPath.split(QLatin1Char('/'));
    Folder f;
    f.subsystem = parts.value(0);
    f.screens = parts.size() > 2 && parts.at(1) == QLatin1String("screens");
    return f;
}

// Empty when from may include to; else why not.
QString refusal(const QStringList& order, const Folder& from, const Folder& to)
{
    if (from.name() == to.name() || from.subsystem == QLatin1String("app"))
        return {};
    if (to.subsystem == QLatin1String("app"))
        return QStringLiteral("nothing includes the program's own sources");
    if (to.screens && !from.screens)
        return QStringLiteral("logic includes a screen");
    if (to.screens)
        return QStringLiteral("a screen includes another subsystem's screens");
    if (from.screens && to.subsystem == QLatin1String("ui"))
        return {};
    const qsizetype f = order.indexOf(from.subsystem);
    const qsizetype t = order.indexOf(to.subsystem);
    if (t > f)
        return QStringLiteral("%1 is listed above %2").arg(to.subsystem, from.subsystem);
    return {};
}

} // namespace

TEST(Layering, NoFolderIncludesFromALayerAboveIt)
{
    const QString root = tv::test::sourceDir();
    const QStringList order = layerOrder(root + QStringLiteral("/CMakeLists.txt"));
    ASSERT_GE(order.size(), 4) << "no tv_subsystem lines read from CMakeLists.txt";

    const QDir src(root + QStringLiteral("/src"));
    for (const QString& d : src.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (d != QLatin1String("app")) {
            EXPECT_TRUE(order.contains(d)) << "src/" << qPrintable(d) << " is not in the layer order of CMakeLists.txt";
        }
    }

    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"),
                                            QRegularExpression::MultilineOption);
    QStringList found;
    int includes = 0;
    QDirIterator it(src.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = src.relativeFilePath(it.next());
        const Folder from = folderOf(file);
        auto m = include.globalMatch(tv::test::readText(src.filePath(file)));
        while (m.hasNext()) {
            const QString header = m.next().captured(1);
            // A bare name is a file beside the includer, or a library's header.
            if (!header.contains(QLatin1Char('/')))
                continue;
            ++includes;
            const QString why = refusal(order, from, folderOf(header));
            if (!why.isEmpty())
                found << QStringLiteral("%1 -> %2").arg(file, header) + QStringLiteral(" (") + why + QStringLiteral(")");
        }
    }
    EXPECT_GT(includes, 100) << "the includes under src/ were not read";

    QSet<QString> used;
    for (const QString& f : found) {
        const QString pair = f.left(f.indexOf(QStringLiteral(" (")));
        if (kKnownExceptions.contains(pair))
            used.insert(pair);
        else
            ADD_FAILURE() << qPrintable(f);
    }
    for (const QString& e : kKnownExceptions)
        EXPECT_TRUE(used.contains(e)) << "no longer reaches up, remove it from the exceptions: " << qPrintable(e);
}

TEST(Layering, TheRuleRefusesEachWayUp)
{
    const QStringList order = {QStringLiteral("store"), QStringLiteral("session"), QStringLiteral("ui"),
                               QStringLiteral("shell"), QStringLiteral("trading"), QStringLiteral("margins")};
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    };
    const Case cases[] = {
        {"trading/recalc.cpp", "store/database.h", true},
        {"trading/recalc.cpp", "trading/records.h", true},
        {"trading/screens/movements.cpp", "ui/grideditor.h", true},
        {"trading/screens/movements.cpp", "trading/screens/movementlines.h", true},
        {"margins/screens/x.cpp", "trading/recalc.h", true},
        {"app/main.cpp", "shell/screens/program.h", true},
        {"ui/grideditor.cpp", "session/session.h", true},
        {"shell/screens/hub.cpp", "ui/registry.h", true},
        {"trading/screens/x.cpp", "shell/launchers.h", true},
        {"trading/recalc.cpp", "margins/linearithmetic.h", false},
        {"trading/screens/movements.cpp", "margins/linearithmetic.h", false},
        {"ui/grideditor.cpp", "shell/screens/hub.h", false},
        {"ui/grideditor.cpp", "shell/launchers.h", false},
        {"store/database.cpp", "session/session.h", false},
        {"trading/recalc.cpp", "store/screens/x.h", false},
        {"margins/screens/x.cpp", "trading/screens/movements.h", false},
        {"session/session.cpp", "app/readbook.cpp", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refusal(order, folderOf(QString::fromLatin1(c.from)), folderOf(QString::fromLatin1(c.to))).isEmpty(), c.allowed)
            << c.from << " -> " << c.to;
}
