/*
 * Carries data to an outside price generator and back. One side writes the settings workbook and a
 * yield workbook per crop; the run then clears the output folder, starts the program and waits for
 * it. The other side parses a price file into rows and replaces the stored prices with them. No
 * stage here calls the next, so the caller must write the inputs before the run and read the price
 * file after it. The iteration and year settings are kept in the first row of general.
 */
#include "risk/generator.h"

#include "platform/delimited.h"
#include "platform/files.h"
#include "platform/spreadsheet.h"
#include "risk/riskfiles.h"
#include "store/bulkinsert.h"
#include "store/database.h"
#include "store/error.h"
#include "store/messagetext.h"
#include "store/numbers.h"
#include "store/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTextStream>

namespace tv::risk {

namespace {
// Returns the path with the spelling found on disk, so the folder also opens where file names are
// case-sensitive; empty when no folder matches.
QString folderNamed(const QString& root, const QString& name)
{
    for (const QString& d : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (d.compare(name, Qt::CaseInsensitive) == 0)
            return QDir(root).filePath(d);
    return QString();
}

void removeFiles(const QString& folder, const QStringList& patterns)
{
    for (const QString& f : QDir(folder).entryList(patterns, QDir::Files))
        platform::removeFile(QDir(folder).filePath(f));
}

const QStringList kExchangeFiles{"*.csv", "*.xls", "*.xlsx"};
} // namespace

ExchangeFolders prepareExchangeFolders(const QString& programFolder)
{
    ExchangeFolders f;
    for (auto [name, out] : {std::pair{QStringLiteral("input"), &f.input}, std::pair{QStringLiteral("output"), &f.output}}) {
        *out = folderNamed(programFolder, name);
        if (out->isEmpty()) {
            *out = QDir(programFolder).filePath(name);
            platform::makeFolder(*out);
        }
    }
    return f;
}

QString generatorProgram(const QString& programFolder)
{
    const QString path = platform::pathCaseless(programFolder, QString::fromLatin1(kGeneratorSettingsFile));
    if (!QFileInfo::exists(path))
        return QString();
    QSettings ini(path, QSettings::IniFormat);
    return ini.value(QStringLiteral("generator/program")).toString().trimmed();
}

void setGeneratorProgram(const QString& programFolder, const QString& program)
{
    QSettings ini(platform::pathCaseless(programFolder, QString::fromLatin1(kGeneratorSettingsFile)), QSettings::IniFormat);
    ini.setValue(QStringLiteral("generator/program"), program);
    // QSettings writes lazily, so sync forces the write here; without it status could not yet
    // report a file that cannot be written.
    ini.sync();
    if (ini.status() != QSettings::NoError)
        throw Error(QStringLiteral("The generator setting could not be written into %1.").arg(QString::fromLatin1(kGeneratorSettingsFile)));
}

QString writeModelSettings(const QString& programFolder, int iterations, int years)
{
    // Both extensions go first, so an old .xls cannot stay beside the new .xlsx.
    for (const QString& old : {QStringLiteral("modelsettings.xls"), QStringLiteral("modelsettings.xlsx")}) {
        const QString p = platform::findCaseless(programFolder, old);
        if (!p.isEmpty())
            platform::removeFile(p);
    }
    const QString path = QDir(programFolder).filePath(QStringLiteral("modelsettings.xlsx"));
    // Position matters here: iterations stand in the second data row and years in the third, with
    // blank rows around them.
    platform::writeWorkbook(path, {"cname", "ncol"},
                            {{QString(), 0}, {QStringLiteral("Simulation times"), iterations}, {QStringLiteral("Terms"), years},
                             {QString(), 0}, {QString(), 0}});
    return path;
}

QStringList writeYieldWorkbooks(store::Database& db, const QString& programFolder)
{
    const ExchangeFolders folders = prepareExchangeFolders(programFolder);
    struct Position {
        int num1, num2, num3;
        QString heading;
    };
    // A line marked deleted keeps its place with an empty heading: it gets no workbook, but its
    // num2 and num3 can still supply the enterprise for another crop.
    QList<Position> list;
    for (const QVariantMap& m : db.rows(QStringLiteral(
             "SELECT num1, num2, num3, cnameimport, ldelete FROM croppnames ORDER BY num, rid")))
        list << Position{m["num1"].toInt(), m["num2"].toInt(), m["num3"].toInt(),
                         m["ldelete"].toInt() != 0 ? QString() : m["cnameimport"].toString().trimmed()};
    // Every name is checked before anything in input is touched.
    for (const Position& p : list)
        if (!p.heading.isEmpty()) {
            const QString why = platform::unsafeNameReason(p.heading);
            if (!why.isEmpty())
                throw Error(QStringLiteral("The crop heading %1 cannot name a yield workbook: %2").arg(quoteField(p.heading), why));
        }
    // Clearing every exchange file also removes the workbooks of crops that have since left the
    // list.
    removeFiles(folders.input, kExchangeFiles);
    QStringList written;
    for (const Position& crop : list) {
        if (crop.heading.isEmpty())
            continue;
        // The first enterprise mapped to this crop gives its yields.
        int entid = 0;
        // num1 is the crop's own number and num2 the crop a line is mapped to: a crop with num1 3
        // takes num3 of the first line whose num2 is 3. Lines with num2 or num3 of 0 do not match.
        for (const Position& p : list)
            if (p.num2 > 0 && p.num2 == crop.num1 && p.num3 > 0) {
                entid = p.num3;
                break;
            }
        // With no enterprise found the rows stay empty and the workbook is still written, with the
        // column heading alone.
        QList<QVariantList> rows;
        if (entid > 0)
            for (const QVariantMap& m : db.rows(QStringLiteral("SELECT yield FROM yield WHERE entid = ? ORDER BY yr, num, rid"), {entid}))
                rows << QVariantList{roundTo(m["yield"].toDouble(), 1)};
        const QString path = QDir(folders.input).filePath(crop.heading + QStringLiteral("Yields.xlsx"));
        platform::writeWorkbook(path, {"yield"}, rows);
        written << path;
    }
    return written;
}

GeneratorRun runGenerator(const QString& programFolder, const std::function<bool()>& keepWaiting)
{
    const ExchangeFolders folders = prepareExchangeFolders(programFolder);
    const QString program = generatorProgram(programFolder);
    if (program.isEmpty())
        return {RunResult::NoProgram,
                QStringLiteral("No price generator is set (key program in the section [generator] of %1 in the program "
                               "folder). A price file already in the output folder can still be read.")
                    .arg(QString::fromLatin1(kGeneratorSettingsFile))};
    // Deleted only after a program is known to be set, because without one a price file already in
    // output must stay readable. From here on, a failed start cannot leave an earlier price file
    // behind to be taken for a new one.
    removeFiles(folders.output, kExchangeFiles);
    QProcess p;
    p.setWorkingDirectory(programFolder);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(program, QStringList());
    if (!p.waitForStarted(10000))
        return {RunResult::FailedToStart, QStringLiteral("The price generator %1 could not be started: %2").arg(program, p.errorString())};
    while (!p.waitForFinished(100)) {
        QCoreApplication::processEvents();
        if (keepWaiting && !keepWaiting()) {
            p.kill();
            p.waitForFinished(5000);
            return {RunResult::Cancelled, QStringLiteral("The price generator was stopped.")};
        }
    }
    // Both tests are needed: the exit code means something only after a normal exit, and a crash
    // is caught by the status.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {RunResult::Failed, QStringLiteral("The price generator %1 ended with an error (exit code %2).").arg(program).arg(p.exitCode())};
    return {RunResult::Finished, QString()};
}

QStringList splitPriceLine(const QString& line)
{
    // split would give one empty field for an empty line, not none.
    if (line.isEmpty())
        return {};
    QStringList f = line.split(u',');
    // A line of 22 fields ending in 1,2,3 becomes 20 fields, the last being 123.
    if (f.size() > 20) {
        // Within the 20th field commas are dropped.
        QString last;
        for (int i = 19; i < f.size(); ++i)
            last += f[i];
        f.erase(f.begin() + 19, f.end());
        f << last;
    }
    return f;
}

QList<QVariantList> readPriceFile(const QString& path, int maxRows)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("The price file %1 cannot be read: %2").arg(QFileInfo(path).absoluteFilePath(), file.errorString()));
    QTextStream in(&file);
    QList<QVariantList> rows;
    int num = 0;
    while (!in.atEnd()) {
        QString line = in.readLine();
        const QStringList f = splitPriceLine(line);
        if (f.size() < 4)
            continue;
        const int run = wholePart(f[0]);
        const QString name = f[1].trimmed();
        const double base = leadingNumber(f[2]);
        // Each field from the fourth on becomes one year's row: index 3 gives year 1, so a full
        // line of 20 fields gives 17 rows. num counts on across lines.
        for (int k = 3; k < f.size(); ++k) {
            // Tested before adding, so exactly maxRows values pass; the throw drops the rows
            // gathered so far.
            if (num >= maxRows)
                throw Error(QStringLiteral("The price file %1 holds more than %2 values; nothing was read.")
                                .arg(QFileInfo(path).fileName())
                                .arg(maxRows));
            rows << QVariantList{++num, run, name, k - 2, base, leadingNumber(f[k]), 0};
        }
    }
    return rows;
}

// The column names must keep the order of the lists readPriceFile builds, since values are paired
// with them by position.
void replaceSimprices(store::Database& db, const QList<QVariantList>& rows)
{
    store::replaceRows(db, store::businessTable(QStringLiteral("simprices")), {"num", "nrun", "cname", "ncol", "baseval", "nval", "entid"},
                       rows);
}

QStringList simSeries(store::Database& db)
{
    QStringList out;
    for (const QVariantMap& m : db.rows(QStringLiteral("SELECT cname FROM simprices WHERE nrun = 1 AND ncol = 1 ORDER BY rid")))
        out << m["cname"].toString();
    return out;
}

int storedIterations(store::Database& db)
{
    const int n = db.scalar(QStringLiteral("SELECT num19 FROM general ORDER BY rid LIMIT 1")).toInt();
    return n == 0 ? 1000 : n;
}

int storedYears(store::Database& db)
{
    const int n = db.scalar(QStringLiteral("SELECT num20 FROM general ORDER BY rid LIMIT 1")).toInt();
    // A stored 12 gives 10, and 0 gives 8.
    return n == 0 ? 8 : std::min(n, 10);
}

void storeRunSettings(store::Database& db, int iterations, int years)
{
    // Capped before the comparison, so 12 typed over a stored 10 counts as no change.
    years = std::min(10, years);
    const QList<QVariantMap> g = db.rows(QStringLiteral("SELECT rid, num19, num20 FROM general ORDER BY rid LIMIT 1"));
    if (g.isEmpty())
        return;
    // Compares the raw stored numbers: a stored 0 and 0, shown as 1000 and 8, differs here and
    // goes on to be written.
    if (g.front().value(QStringLiteral("num19")).toInt() == iterations && g.front().value(QStringLiteral("num20")).toInt() == years)
        return;
    // The boxes as they opened (a stored 0 shown as its default) are stored as
    // shown, so the random draw reads what these screens showed; that is the
    // program keeping its setting, not a change of the user's that wants a backup.
    const bool asShown = iterations == storedIterations(db) && years == storedYears(db);
    store::Transaction t(db, asShown ? store::Transaction::LeavesChangeFlag : store::Transaction::MarksChange);
    db.update(QStringLiteral("general"), g.front().value(QStringLiteral("rid")).toLongLong(), {{"num19", iterations}, {"num20", years}});
    t.commit();
}

} // namespace tv::risk
