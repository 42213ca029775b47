#pragma once
// What the backup tests compare: files byte for byte, folders file by file,
// databases row by row.
#include "store/database.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringList>

namespace tv::test {

inline QByteArray bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file of a folder (hidden ones too, sub-folders by name) with its bytes.
inline QMap<QString, QByteArray> folderFiles(const QString& dir)
{
    QMap<QString, QByteArray> out;
    for (const QFileInfo& fi : QDir(dir).entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        out.insert(fi.fileName(), fi.isDir() ? QByteArray("<folder>") : bytes(fi.absoluteFilePath()));
    return out;
}

// Every row of every table, in stored order, as text; the cells named
// "table.column" in `skip` are left out.
inline QStringList contents(store::Database& db, const QStringList& skip = {})
{
    QStringList out;
    for (const QVariantMap& t : db.rows("SELECT name FROM main.sqlite_master WHERE type='table' ORDER BY name")) {
        const QString name = t["name"].toString();
        for (const QVariantMap& r : db.rows(QString("SELECT * FROM main.%1 ORDER BY rowid").arg(name))) {
            QStringList cells;
            for (auto it = r.cbegin(); it != r.cend(); ++it)
                if (!skip.contains(name + "." + it.key()))
                    cells << it.key() + "=" + it.value().toString();
            out << name + ": " + cells.join("|");
        }
    }
    return out;
}

inline QStringList contentsOf(const QString& dbFile, const QStringList& skip = {})
{
    store::Database db;
    db.open(dbFile, true);
    return contents(db, skip);
}

} // namespace tv::test
