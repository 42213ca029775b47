/*
 * Brings a data set up to the current version along the schema chain, each step in a transaction
 * of its own, so a stop part-way leaves it at a version the next run can go on from.
 * checkUpgradable only reads and refuses, which lets start-up call it before anything is written.
 * Before the first step upgradeDatabase can take a copy and leave a marker that names the copy's
 * version. A data set already current gets only missing indexes, and on both paths the adjustment
 * types are refreshed from the shipped database, which must be open.
 */
#include "session/upgrade.h"

#include "session/session.h"
#include "store/database.h"
#include "store/error.h"
#include "store/schema.h"
#include "store/schema_chain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace tv::shell {

using store::versionText;

namespace {

QString shown(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()); }

// A reason quoted inside a sentence of ours, which brings its own full stop.
QString withoutFullStop(QString text)
{
    // A loop, because a quoted reason may end in several dots.
    while (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

// What went wrong underneath, for the message's details (a full disk is
// recognised there).
QString technical(const Error& e) { return e.details().isEmpty() ? e.text() : e.text() + u'\n' + e.details(); }

// Takes the version as text, because a value that lies off the chain has no code to format.
Error unknownVersion(const QString& dataDbPath, const QString& version)
{
    return Error(QStringLiteral("The data set in %1 is at version %2, which is not a version of Tillvane data "
                                "(this program reads versions %3 to %4). It has not been changed. Retrieve a backup of your data.")
                     .arg(shown(dataDbPath), version, versionText(store::kBaselineCode), versionText(store::kCurrentCode)));
}

int storedVersion(store::Database& db, const QString& dataDbPath)
{
    // The column is looked for as well as the table, so a foreign file gets this message and not
    // an SQL error.
    if (!db.tableExists(QStringLiteral("general")) || !db.columnNames(QStringLiteral("general")).contains(QStringLiteral("version")))
        throw Error(QStringLiteral("The data set in %1 has no business record with a version, so Tillvane cannot read it. "
                                   "Retrieve a backup of your data.")
                        .arg(shown(dataDbPath)));
    const QVariant v = db.scalar(QStringLiteral("SELECT version FROM general ORDER BY rid LIMIT 1"));
    if (!v.isValid())
        throw Error(QStringLiteral("The data set in %1 is damaged: its general record is missing. Retrieve a backup of your data.")
                        .arg(shown(dataDbPath)));
    // A version is read exactly: one between two on the chain (5.0015) or
    // far off it (1e308) is not rounded onto it.
    const double value = v.toDouble();
    // Worked in thousandths: 5.1 gives 5100, and the tolerance of 1e-6 absorbs binary rounding.
    // 5.0015 gives 5001.5, which is half a unit off and refused. 1e308 overflows to infinity and
    // fails isfinite. The limit of 1e9 keeps the number within an int.
    const double thousandths = value * 1000.0;
    if (!std::isfinite(thousandths) || thousandths < 0 || thousandths > 1e9
        || std::abs(thousandths - std::round(thousandths)) > 1e-6)
        throw unknownVersion(dataDbPath, QString::number(value, 'g', 12));
    return store::versionCode(value);
}

void checkReadable(int code, const QString& dataDbPath)
{
    // Must come before the test for a known version: a newer code is not on this program's chain
    // either, and the user would be told to retrieve a backup instead of using the newer program.
    if (code > store::kCurrentCode)
        throw Error(QStringLiteral("The data set in %1 is at version %2, which is newer than this program (version %3). "
                                   "It has not been changed. Use the newer Tillvane that wrote it.")
                        .arg(shown(dataDbPath), versionText(code), versionText(store::kCurrentCode)));
    if (!store::isKnownVersion(code))
        throw unknownVersion(dataDbPath, versionText(code));
}

// A consistent copy of the open database, written under a temporary name and
// then put in place.
void backUp(store::Database& db, const QString& target)
{
    const QString tmp = target + QStringLiteral(".tmp");
    // VACUUM INTO refuses a target that already has content, so a leftover from a broken run goes
    // first.
    QFile::remove(tmp);
    try {
        // Copies main alone, without attached databases. SQLite does not allow VACUUM inside a
        // transaction, so this has to run before a step opens one.
        db.exec(QStringLiteral("VACUUM main INTO ?"), {tmp});
    } catch (const Error& e) {
        QFile::remove(tmp);
        throw Error(QStringLiteral("The data set could not be copied to %1 before its upgrade, so it has not been upgraded: %2")
                        .arg(shown(target), e.text()));
    }
    // The older copy is removed only once the new one is complete, and it has to go because
    // QFile::rename does not overwrite.
    QFile::remove(target);
    if (!QFile::rename(tmp, target)) {
        QFile::remove(tmp);
        throw Error(QStringLiteral("The copy of the data set could not be saved as %1, so it has not been upgraded.").arg(shown(target)));
    }
}

} // namespace

// Writes nothing. Start-up uses it on the staged demonstration copy and on the user's data set,
// and takes the returned code to choose the tables to expect.
int checkUpgradable(store::Database& db, const QString& dataDbPath)
{
    const int code = storedVersion(db, dataDbPath);
    checkReadable(code, dataDbPath);
    return code;
}

QString upgradeBackupPath(const QString& dataDbPath, int fromCode)
{
    // Both values go in by one call to arg, so a "%2" that happens to be in the path is not
    // replaced.
    return QStringLiteral("%1.%2.bak").arg(dataDbPath, versionText(fromCode));
}

void upgradeDatabase(store::Database& db, store::Database& sys, const QString& dataDbPath, const UpgradeOptions& options)
{
    // Read afresh here, so the steps start from what the database says now and a refusal comes
    // before the first write.
    int code = checkUpgradable(db, dataDbPath);

    if (code != store::kCurrentCode) {
        // A run that stopped part-way left its marker naming the version it
        // started from; its copy is the data set as it was, so a resumed run
        // keeps that copy instead of taking another one.
        const QString marker = dataDbPath + QStringLiteral(".upgrading");
        QString copy = upgradeBackupPath(dataDbPath, code);
        // Without a path there is no place beside the data set for a copy or a marker.
        const bool copied = options.copyFirst && !dataDbPath.isEmpty();
        if (copied) {
            QFile m(marker);
            // Stays 0 when the marker is missing or holds no number, which leads to a fresh copy
            // below.
            int started = 0;
            if (m.open(QIODevice::ReadOnly))
                started = m.readAll().trimmed().toInt();
            m.close();
            // Say the marker names 5000 and the set is now at 5002: steps have been committed
            // since, so only the copy of 5000 shows the data as it was. If both are equal no step
            // was committed, and a new copy loses nothing.
            if (started > 0 && started < code && QFileInfo::exists(upgradeBackupPath(dataDbPath, started))) {
                copy = upgradeBackupPath(dataDbPath, started);
            } else {
                // Copy first, marker second, so the marker never names a copy that was not
                // finished.
                backUp(db, copy);
                // flush brings a write error out now, before the first step, rather than when the
                // file is closed.
                if (!m.open(QIODevice::WriteOnly | QIODevice::Truncate) || m.write(QByteArray::number(code)) < 0 || !m.flush())
                    throw Error(QStringLiteral("The upgrade of the data set in %1 cannot start: the file %2 cannot be "
                                               "written. Check that the disk has room and Tillvane may write there.")
                                    .arg(shown(dataDbPath), shown(marker)));
                m.close();
            }
        }
        // A single pass works because code moves on with each step: from 5001, a step that tests
        // 5000 is skipped, one from 5001 to 5002 runs, and the next must test 5002. This relies on
        // the chain being in order.
        for (const store::SchemaStep& step : store::schemaChain()) {
            if (step.tests != code)
                continue;
            try {
                // The layout, the rows and the new version are committed together, so the stored
                // version matches the tables even after a failure.
                store::Transaction t(db);
                store::applyChanges(db, step);
                // Runs after the layout has changed, so it can fill new columns and tables; a step
                // without row work has no function here.
                if (step.rows)
                    step.rows(db, sys);
                // Called before the commit, so an Error thrown from it fails the step like one of
                // its own.
                if (options.inStep)
                    options.inStep(step.tests);
                db.exec(QStringLiteral("UPDATE general SET version=?"), {store::versionValue(step.writes)});
                t.commit();
            } catch (const Error& e) {
                // Names the version of this step, not the one the run began with, because earlier
                // steps are already committed.
                QString msg = QStringLiteral("The upgrade of the data set in %1 from version %2 to %3 failed: %4.\n"
                                             "The data set has been left at version %2.")
                                  .arg(shown(dataDbPath), versionText(step.tests), versionText(step.writes), withoutFullStop(e.text()));
                if (copied)
                    msg += QStringLiteral(" A copy taken before the upgrade is in %1.").arg(shown(copy));
                throw Error(msg, technical(e));
            }
            code = step.writes;
        }
        // Reached only when no step failed. After a failure the marker stays for the next run to
        // find; the copy itself is kept either way.
        if (copied)
            QFile::remove(marker);
    } else {
        // The steps that keep the version add indexes where missing: nothing
        // the user changed, so no copy and no backup due.
        for (const store::SchemaStep& step : store::schemaChain()) {
            // Skipping steps whose indexes exist means an ordinary start opens no transaction
            // here.
            if (step.tests != code || step.writes != code || store::indexesInPlace(db, step))
                continue;
            try {
                store::Transaction t(db, store::Transaction::LeavesChangeFlag);
                store::applyChanges(db, step);
                t.commit();
            } catch (const Error& e) {
                throw Error(QStringLiteral("The indexes of the data set in %1 could not be added: %2.").arg(shown(dataDbPath), withoutFullStop(e.text())),
                            technical(e));
            }
        }
    }

    // The adjustment types follow the shipped list at every start.
    try {
        // Runs whether or not an upgrade was needed. The flag is left alone, or each start would
        // make a backup due.
        store::Transaction t(db, store::Transaction::LeavesChangeFlag);
        store::refreshAdjustTypes(db, sys);
        t.commit();
    } catch (const Error& e) {
        throw Error(QStringLiteral("The adjustment types of the data set could not be brought up to date: %1.").arg(withoutFullStop(e.text())),
                    technical(e));
    }
}

void upgradeDataSet(Session& s) { upgradeDatabase(s.db, s.sys, s.folder.dataDb()); }

} // namespace tv::shell
