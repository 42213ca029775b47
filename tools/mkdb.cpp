// Builds a shipped database from the text kept in the repository: the tables
// come from the program's own table definitions, the rows from SQL files.
//   tillvane-mkdb business|sysdata|demo OUT.db [FILE.sql ...]
#include "store/database.h"
#include "store/error.h"
#include "store/schema.h"
#include "accounting/schema.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>

namespace {
// Statements end with a semicolon at the end of a line; '--' starts a comment
// line. Both count only outside quoted text, so help pages may hold either.
QStringList statements(const QString& text)
{
    QStringList out;
    QString cur;
    bool inQuote = false;
    for (const QString& line : text.split('\n')) {
        const QString t = line.trimmed();
        if (!inQuote && (t.startsWith(QLatin1String("--")) || (t.isEmpty() && cur.isEmpty())))
            continue;
        cur += line + '\n';
        inQuote ^= (line.count('\'') % 2) == 1;
        if (!inQuote && t.endsWith(';')) {
            out << cur.trimmed();
            cur.clear();
        }
    }
    if (!cur.trimmed().isEmpty())
        out << cur.trimmed();
    return out;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3 || (args[1] != QLatin1String("business") && args[1] != QLatin1String("sysdata") && args[1] != QLatin1String("demo"))) {
        std::fprintf(stderr, "usage: tillvane-mkdb business|sysdata|demo OUT.db [FILE.sql ...]\n");
        return 2;
    }
    const QString out = args[2];
    QFile::remove(out);
    try {
        tv::store::Database db;
        db.open(out);
        tv::store::Transaction t(db);
        if (args[1] == QLatin1String("business"))
            tv::store::createBusinessSchema(db);
        else if (args[1] == QLatin1String("demo"))
            tv::accounting::createDemoSchema(db);
        else
            tv::store::createSysdataSchema(db);
        for (int i = 3; i < args.size(); ++i) {
            QFile f(args[i]);
            if (!f.open(QIODevice::ReadOnly))
                throw tv::Error(QStringLiteral("cannot read %1").arg(args[i]));
            for (const QString& st : statements(QString::fromUtf8(f.readAll()))) {
                try {
                    db.exec(st);
                } catch (const tv::Error& e) {
                    throw tv::Error(QStringLiteral("%1: %2").arg(args[i], e.text()));
                }
            }
        }
        t.commit();
    } catch (const tv::Error& e) {
        std::fprintf(stderr, "tillvane-mkdb: %s\n", qPrintable(e.text()));
        QFile::remove(out);
        return 1;
    }
    return 0;
}
