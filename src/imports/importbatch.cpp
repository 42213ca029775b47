/*
 * Loads the files of one folder into the open plan as a single transaction, which posts the whole
 * batch or leaves the plan as it was. importBatch passes each file through a staging table, keeps
 * the rows in memory, checks them against the data set, asks one question and then posts. The
 * checks and the posting loops read the same rows and build assets with the same lambda, so both
 * must change together. The business line is posted first because it can move the base year that
 * the sizes and prices are written against; the recalculation comes last, over the finished data.
 */
#include "imports/importbatch.h"

#include "businesssetup/enterprisesizes.h"
#include "fixedassets/assetrecord.h"
#include "imports/cashflowimport.h"
#include "imports/openingvalues.h"
#include "platform/delimited.h"
#include "platform/files.h"
#include "store/database.h"
#include "store/error.h"
#include "store/messagetext.h"
#include "store/numberrange.h"
#include "store/numbers.h"
#include "store/planyears.h"
#include "store/schema.h"
#include "trading/recalc.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tv::imports {

namespace {

// These values index both the list of batchFiles() and the staged list in importBatch, so the two
// orders must agree. Plant is 3, for example, and plant.csv must stand at position 3; an entry
// added to only one of them would post rows under the wrong rules.
enum FileIndex { Business, Crops, Land, Plant, Structures, Vehicles, Water, Ncl, Cashentry, FileCount };

// The callers count fields from 1, so sdate is passed as 2. The column name and the explanation go
// in with one arg call, so a percent sign and digit inside the explanation are not taken for a
// further placeholder.
Error lineError(const QString& file, int line, int field, const char* name, const QString& what)
{
    return Error(QStringLiteral("Line %1 of %2, field %3 (%4): %5 Nothing was imported.")
                     .arg(line)
                     .arg(file)
                     .arg(field)
                     .arg(QLatin1String(name), what));
}

QString plural(int n, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

// Decides whether the start date may still move. Leaving the items table out of the first test
// also leaves out the capital lines in it, so those are counted separately when a cashflow file is
// present. Lines with nyear 0 belong to no plan year and do not count.
bool yearBoundDataExists(store::Database& db, bool cashflowReplaced)
{
    // The cashflow file replaces the lines and movements, so they do not hold the start.
    if (store::planDataExists(db, cashflowReplaced ? QStringList{QStringLiteral("items"), QStringLiteral("ltradmov")} : QStringList{}))
        return true;
    // The capital lines of assets outlive the cashflow's replacement.
    return cashflowReplaced && db.scalar(QStringLiteral("SELECT count(*) FROM items WHERE nca=1 AND nyear<>0")).toInt() > 0;
}

// One file's report together with its rows, copied out of the staging table. The copy is needed
// because several files pass through the same table, and everything after staging works from it.
struct Staged {
    BatchFileReport report;
    QList<QVariantMap> rows;
};

} // namespace

const QList<BatchFileDef>& batchFiles()
{
    constexpr qint64 MB = 1'000'000;
    // Four files share the plant table, so a file's rows must be read back before the next of them
    // is staged. The limits are in bytes: MB / 10 is 100,000.
    static const QList<BatchFileDef> f{{"busname.csv", "busname", MB / 10},    {"crops.csv", "crops", 4 * MB},
                                       {"land.csv", "land", 4 * MB},          {"plant.csv", "plant", 16 * MB},
                                       {"structures.csv", "plant", 16 * MB},  {"vehicles.csv", "plant", 16 * MB},
                                       {"water.csv", "plant", 16 * MB},       {"NCL.csv", "ncl", 4 * MB},
                                       {"cashentry.csv", "cashentry", 16 * MB}};
    return f;
}

// A rate of 15 gives 6.67 and so 7 years, 100 gives 1, and 0.5 gives 200, which is held to 99. The
// cap comes before the conversion to int, so a very small rate cannot overflow it. A negative rate
// gives 0, like a rate of 0.
int yearsOfRate(double rate)
{
    if (rate <= 0)
        return 0;
    return int(std::min(99.0, roundTo(100.0 / rate, 0)));
}

// A file that was not found gets its one line and nothing more. Notes are joined to the file's own
// line with semicolons, while remarks follow as separate lines.
QString ImportBatchResult::report() const
{
    QStringList out;
    out << (imported ? QStringLiteral("Data has been imported from %1.").arg(QLatin1String(kAutoEntryFolder))
                     : QStringLiteral("Nothing was imported."));
    for (const BatchFileReport& f : files) {
        if (!f.found) {
            out << QStringLiteral("%1: not found.").arg(f.file);
            continue;
        }
        QString line = QStringLiteral("%1: %2 posted").arg(f.file, plural(f.posted, "line", "lines"));
        if (!f.notes.isEmpty())
            line += QStringLiteral("; ") + f.notes.join(QStringLiteral("; "));
        // A note may already end in a full stop, so one is added only where it is lacking.
        out << (line.endsWith(u'.') ? line : line + u'.');
        out << f.remarks;
    }
    return out.join(u'\n');
}

// Returns with imported false when the answer is No, and throws when a check fails. The checks
// must stay ahead of the question, so that the user is asked only about a batch that has passed
// them.
ImportBatchResult importBatch(store::Database& db, const QString& programFolder, const ImportBatchHooks& hooks)
{
    const QString folderName = platform::findCaseless(programFolder, QLatin1String(kAutoEntryFolder));
    const QString dir = folderName.isEmpty() ? QString() : QDir(programFolder).filePath(folderName);
    // A plain file that bears the folder's name is refused in the same way as a missing folder.
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        throw Error(QStringLiteral("The program folder %1 has no %2 folder, so there is nothing to import. Nothing was changed.")
                        .arg(QDir::toNativeSeparators(programFolder), QLatin1String(kAutoEntryFolder)));

    ImportBatchResult result;
    // Rows an older run left in the staging tables go first, on their own:
    // whatever this run's end, nothing stays behind in them.
    auto emptyStaging = [&db] {
        for (const BatchFileDef& def : batchFiles())
            db.exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(def.table)));
    };
    {
        bool any = false;
        for (const BatchFileDef& def : batchFiles())
            any = any || db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromLatin1(def.table))).toInt() > 0;
        // This cleaning has to be committed by itself. Done inside the main transaction, it would
        // be undone by a No or a failed check, and the old rows would be back. With empty tables
        // no transaction is opened here.
        if (any) {
            store::Transaction clean(db, store::Transaction::LeavesChangeFlag);
            emptyStaging();
            clean.commit();
        }
    }
    // Opened before the first file is staged, so an error thrown anywhere below takes back the
    // staged rows along with whatever had been posted.
    store::Transaction tx(db);

    // Each file into its staging table, emptied first, and read back.
    QList<Staged> staged;
    for (const BatchFileDef& def : batchFiles()) {
        Staged s;
        s.report.file = QString::fromLatin1(def.file);
        const QString table = QString::fromLatin1(def.table);
        // Needed for each file and not just once: without it structures.csv would be read back
        // together with the rows plant.csv left in the shared table.
        db.exec(QStringLiteral("DELETE FROM %1").arg(table));
        const QString name = platform::findCaseless(dir, s.report.file);
        // A folder with the file's name counts as not found, and the file is then listed as
        // missing.
        if (!name.isEmpty() && QFileInfo(QDir(dir).filePath(name)).isFile()) {
            // Tested before appendDelimited reads the file, so an oversized one is never loaded
            // into the table. A file of exactly maxBytes is accepted.
            if (const qint64 size = QFileInfo(QDir(dir).filePath(name)).size(); size > def.maxBytes)
                throw Error(fileLineMessage(name, 0,
                                            QStringLiteral("the file is %1, more than such a file holds (at most %2).")
                                                .arg(sizeForMessage(size), sizeForMessage(def.maxBytes)),
                                            QStringLiteral("Check that it is the right file. Nothing was imported.")));
            s.report.found = true;
            s.report.lines = platform::appendDelimited(db, store::businessTable(table), QDir(dir).filePath(name));
            // The order by rid matters: the loops below count these rows from 1 to name the line
            // in an error, so another order would point the user to the wrong line.
            s.rows = db.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rid").arg(table));
        }
        staged << s;
    }
    // Presence alone decides this. It loosens the start date test below, which is sound because a
    // cashflow file with no amounts is refused before anything is posted.
    const bool cashflow = staged[Cashentry].report.found;

    // Every line checked before anything is posted.
    const QVariantMap general = db.rows(QStringLiteral("SELECT rid, firstyear, lastyear, yrstartdate FROM general ORDER BY rid LIMIT 1")).value(0);
    if (general.isEmpty())
        throw Error(QStringLiteral("The business record is missing from the data set. Nothing was imported."));
    const int firstYear = general.value("firstyear").toInt();
    // Stays equal to firstYear when there is no business line, and the year shift is then passed
    // over.
    int newFirstYear = firstYear;
    {
        const Staged& s = staged[Business];
        int line = 0;
        for (const QVariantMap& r : s.rows) {
            ++line;
            const QDate d = r.value("sdate").toDate();
            if (!d.isValid())
                throw lineError(s.report.file, line, 2, "sdate", QStringLiteral("the start date of the base year is empty."));
            // Another day or month moves every month of the plan as surely as another year moves its years.
            const QDate start = general.value("yrstartdate").toDate();
            // With a plan that starts on 01/07/2024 and holds data, 01/07/2025 is refused for its
            // year and 01/08/2024 for its month. The same date passes, and so does another date
            // while the plan holds no data of its years.
            if (d != start && yearBoundDataExists(db, cashflow)) {
                const QString shown = d.toString(QStringLiteral("dd/MM/yyyy"));
                throw lineError(s.report.file, line, 2, "sdate",
                                d.year() != firstYear
                                    ? QStringLiteral("the start date %1 lies in %2, but the plan begins in %3 and holds data of its "
                                                     "plan years. Change the base year first.")
                                          .arg(shown)
                                          .arg(d.year())
                                          .arg(firstYear)
                                    : QStringLiteral("the start date %1 is not the start of the plan, %2, and the plan holds data "
                                                     "of its plan years, whose months would all move. Give the plan's own start "
                                                     "date.")
                                          .arg(shown, start.toString(QStringLiteral("dd/MM/yyyy"))));
            }
            // The last line sets the year, as the last line also wins when the business lines are
            // posted. The two must agree, or firstyear and yrstartdate would part.
            newFirstYear = d.year();
        }
    }
    // Values that the staging column holds but the field they are posted to
    // does not (a fibre diameter, a price or a yield below 0, an opening
    // value past the chart's range): refused, naming the range.
    auto refuseOutside = [](const Staged& s, const char* field, int fieldNo, const store::NumberRange& range) {
        int line = 0;
        for (const QVariantMap& r : s.rows) {
            ++line;
            if (const QString why = store::outOfRange(r.value(QLatin1String(field)).toDouble(), range); !why.isEmpty())
                throw lineError(s.report.file, line, fieldNo, field, why);
        }
    };
    refuseOutside(staged[Business], "fd", 4, store::fieldRange(QStringLiteral("general"), QStringLiteral("num37")).notNegative());
    refuseOutside(staged[Crops], "yield", 7, store::fieldRange(QStringLiteral("ent"), QStringLiteral("yield")).notNegative());
    refuseOutside(staged[Crops], "sprice", 8, store::fieldRange(QStringLiteral("ent"), QStringLiteral("avev")).notNegative());
    refuseOutside(staged[Ncl], "amount", 5, store::fieldRange(QStringLiteral("nominal"), QStringLiteral("bopenvm")));
    // A land price below 0 would stand as a negative asset on every balance sheet.
    refuseOutside(staged[Land], "perh", 5, store::fieldRange(QStringLiteral("assets"), QStringLiteral("purperha")).notNegative());
    QHash<int, QVariantMap> enterprises;
    // Where an entid occurs twice, the row with the lowest rid is kept.
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT entid, cname, lorp FROM entone ORDER BY rid")))
        if (!enterprises.contains(r.value("entid").toInt()))
            enterprises.insert(r.value("entid").toInt(), r);
    // One line per crop and per opening value: with two, the last would win unseen.
    auto refuseRepeats = [](const Staged& s, const char* field, int fieldNo, const char* what) {
        QHash<int, int> lineOf;
        int line = 0;
        for (const QVariantMap& r : s.rows) {
            ++line;
            const int id = r.value(QLatin1String(field)).toInt();
            if (id <= 0)
                continue;
            // Lines are numbered from 1, so the 0 that value() gives for an unseen id cannot be
            // mistaken for a line.
            if (const int first = lineOf.value(id); first > 0)
                throw lineError(s.report.file, line, fieldNo, field,
                                QStringLiteral("%1 %2 is on line %3 as well; give each %1 one line.").arg(QLatin1String(what)).arg(id).arg(first));
            lineOf.insert(id, line);
        }
    };
    refuseRepeats(staged[Crops], "entid", 2, "enterprise");
    refuseRepeats(staged[Ncl], "nglid", 2, "cashflow row");
    {
        const Staged& s = staged[Crops];
        int line = 0;
        for (const QVariantMap& r : s.rows) {
            ++line;
            const int entid = r.value("entid").toInt();
            // An unknown entid yields an empty map and so an empty lorp. The one test therefore
            // refuses both unknown enterprises and those of another kind.
            const QString lorp = enterprises.value(entid).value("lorp").toString().trimmed();
            if (lorp != QLatin1String("C") && lorp != QLatin1String("P"))
                throw lineError(s.report.file, line, 2, "entid", QStringLiteral("%1 names no crop or pasture enterprise.").arg(entid));
            const double ha = r.value("hectares").toDouble();
            if (ha < 0 || ha > businesssetup::kMaxSize)
                throw lineError(s.report.file, line, 9, "hectares",
                                QStringLiteral("%1 is not a whole area from 0 to 99,999.").arg(ha));
        }
    }
    QHash<int, std::pair<int, QString>> chart; // nglid -> band, name
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT nglid, nband, cname FROM nominal ORDER BY rid")))
        if (!chart.contains(r.value("nglid").toInt()))
            chart.insert(r.value("nglid").toInt(), {r.value("nband").toInt(), r.value("cname").toString().trimmed()});
    // The asset a land or other asset line becomes: checked whole before the
    // question, so a refusal names the file and line, and posted as checked.
    auto assetOf = [&](int file, const QVariantMap& r) {
        fixedassets::Asset a;
        a.nglid = r.value("nglid").toInt();
        a.nglidname = chart.value(a.nglid).second;
        a.cname = r.value("cname").toString();
        a.dpurdate = r.value("pdate").toDate();
        a.ctypetax = QStringLiteral("S");
        if (file == Land) {
            a.purperha = r.value("perh").toInt();
            a.ha = r.value("hectares").toInt();
            // The conversion to double comes before the multiplication, because a product of two
            // ints could overflow. A price of 5,000 over 120 hectares gives 600,000.
            a.bpurvalue = double(a.purperha) * a.ha;
            a.ctypeman = QStringLiteral("S");
        } else {
            a.bpurvalue = r.value("pprice").toDouble();
            const QString method = fixedassets::checkedMethod(r.value("dtype").toString().trimmed(), QStringLiteral("management"));
            // An empty method falls back to S, the value land is given as well.
            a.ctypeman = method.isEmpty() ? QStringLiteral("S") : method;
            a.nrateman = r.value("drate").toDouble();
            a.nyrman = yearsOfRate(a.nrateman);
        }
        return a;
    };
    // Names the line but no field, since validationError judges the finished asset and not one
    // column of it.
    auto checkAsset = [&](const Staged& s, int file, int line, const QVariantMap& r) {
        if (const QString why = fixedassets::validationError(assetOf(file, r)); !why.isEmpty())
            throw Error(fileLineMessage(s.report.file, line, why, QStringLiteral("Nothing was imported.")));
    };
    // The date column differs between the files, field 7 for land and 6 for the others, so the
    // caller passes it. The chart test comes first and also covers an id that is not in the chart.
    auto checkAssetRow = [&](const Staged& s, int line, const QVariantMap& r, int dateField) {
        const int nglid = r.value("nglid").toInt();
        if (!chart.contains(nglid) || chart.value(nglid).first != 7)
            throw lineError(s.report.file, line, 2, "nglid", QStringLiteral("%1 is not a cashflow row of band 7 (assets).").arg(nglid));
        if (!r.value("pdate").toDate().isValid())
            throw lineError(s.report.file, line, dateField, "pdate", QStringLiteral("the purchase date is empty."));
    };
    {
        const Staged& s = staged[Land];
        int line = 0;
        const store::NumberRange values = store::fieldRange(QStringLiteral("assets"), QStringLiteral("bpurvalue"));
        for (const QVariantMap& r : s.rows) {
            checkAssetRow(s, ++line, r, 7);
            // Each factor can be acceptable and the product still too large for bpurvalue, so the
            // product is tested before the asset is built.
            const double value = r.value("perh").toDouble() * r.value("hectares").toDouble();
            if (const QString why = store::outOfRange(value, values); !why.isEmpty())
                throw lineError(s.report.file, line, 5, "perh", QStringLiteral("the purchase value %1").arg(why));
            checkAsset(s, Land, line, r);
        }
    }
    for (int f : {Plant, Structures, Vehicles, Water}) {
        const Staged& s = staged[f];
        int line = 0;
        for (const QVariantMap& r : s.rows) {
            ++line;
            // Passed over before the other checks, so a line without a price may also lack a date
            // or an asset row. The question's count and the posting loop use the same limit of 0
            // and must keep to it.
            if (r.value("pprice").toDouble() <= 0)
                continue; // posts nothing
            checkAssetRow(s, line, r, 6);
            // checkedMethod knows neither file nor line, so its error is caught and thrown again
            // with both. This must come before checkAsset, which would otherwise let the bare
            // error out through assetOf.
            try {
                fixedassets::checkedMethod(r.value("dtype").toString().trimmed(), QStringLiteral("management"));
            } catch (const Error& e) {
                throw lineError(s.report.file, line, 7, "dtype", e.text());
            }
            const double rate = r.value("drate").toDouble();
            if (rate < 0 || rate > 100)
                throw lineError(s.report.file, line, 8, "drate", QStringLiteral("%1 is not a depreciation rate from 0 to 100 %.").arg(rate));
            checkAsset(s, f, line, r);
        }
    }
    QList<CashflowFileLine> cashLines;
    {
        int line = 0;
        for (const QVariantMap& r : staged[Cashentry].rows) {
            CashflowFileLine l;
            // The line number travels with the figures because importCashflowLines gets these
            // records and not the staged rows.
            l.line = ++line;
            l.nglid = r.value("nglid").toInt();
            l.band = r.value("band").toInt();
            // The columns are numbered from 1 and the array from 0: mth1 goes to months[0] and
            // mth12 to months[11].
            for (int m = 0; m < 12; ++m)
                l.months[size_t(m)] = r.value(QStringLiteral("mth%1").arg(m + 1)).toDouble();
            cashLines << l;
        }
    }
    CashflowImportResult replaced;
    if (cashflow) {
        // A cashflow file replaces every line: one that holds none would only
        // delete them.
        const QString& file = staged[Cashentry].report.file;
        if (cashLines.isEmpty())
            throw Error(QStringLiteral("%1 in the %2 folder is empty: it holds no cashflow lines, and importing it would delete "
                                       "every budget line and trading movement with nothing in their place. Put the base "
                                       "year's cashflow in it, or take it out of the folder to keep the cashflow as it is. "
                                       "Nothing was imported.")
                            .arg(file, QLatin1String(kAutoEntryFolder)));
        // One amount in one month is enough to pass, and a negative one counts. Only a file whose
        // lines are zero throughout is stopped.
        if (std::none_of(cashLines.begin(), cashLines.end(), [](const CashflowFileLine& l) {
                return std::any_of(l.months.begin(), l.months.end(), [](double a) { return a != 0; });
            }))
            throw Error(QStringLiteral("%1 in the %2 folder has no amount in any month of its %3, and importing it would "
                                       "delete every budget line and trading movement with nothing in their place. "
                                       "Nothing was imported.")
                            .arg(file, QLatin1String(kAutoEntryFolder), plural(int(cashLines.size()), "line", "lines")));
        // The call with false comes before the question and gives the counts of replaced lines and
        // movements shown there. The call with true, after a Yes, must get the same lines.
        replaced = importCashflowLines(db, cashLines, file, false);
    }

    // The one question.
    QStringList q{QStringLiteral("Import data from the %1 folder into this plan?").arg(QLatin1String(kAutoEntryFolder))};
    QStringList missing;
    // The text is built even for a file that is absent; say then drops it and puts the file's name
    // on the list of missing ones.
    auto say = [&](int f, const QString& what) {
        if (staged[f].report.found)
            q << QStringLiteral("%1: %2").arg(staged[f].report.file, what);
        else
            missing << staged[f].report.file;
    };
    say(Business, QStringLiteral("replaces the business name, the start date, the opening bank balance and the fibre diameter."));
    say(Crops, QStringLiteral("replaces the sizes of %1 in every plan year, and their base-year prices and yields.")
                   .arg(plural(int(staged[Crops].rows.size()), "enterprise", "enterprises")));
    say(Land, QStringLiteral("adds %1 to the assets.").arg(plural(int(staged[Land].rows.size()), "land holding", "land holdings")));
    for (int f : {Plant, Structures, Vehicles, Water}) {
        int n = 0;
        // The comparison adds 1 or 0, so n counts the lines that will become assets and not the
        // lines in the file.
        for (const QVariantMap& r : staged[f].rows)
            n += r.value("pprice").toDouble() > 0;
        say(f, QStringLiteral("adds %1 to the assets.").arg(plural(n, "asset", "assets")));
    }
    say(Ncl, QStringLiteral("replaces the opening values of %1.").arg(plural(int(staged[Ncl].rows.size()), "cashflow row", "cashflow rows")));
    say(Cashentry, QStringLiteral("replaces the %1 and %2 of every plan year (the capital lines of assets stay) with the "
                                  "base year of its %3.")
                       .arg(plural(replaced.replacedLines, "budget line", "budget lines"),
                            plural(replaced.replacedMovements, "trading movement", "trading movements"),
                            plural(int(cashLines.size()), "line", "lines")));
    if (!missing.isEmpty())
        q << QStringLiteral("Not found, so nothing comes from them: %1.").arg(missing.join(QStringLiteral(", ")));
    q << QStringLiteral("Go ahead?");
    // The reports copied here tell which files were found and how many lines were read; posted is
    // still 0 in each.
    if (!hooks.ask || !hooks.ask(q.join(u'\n'))) {
        for (const Staged& s : staged)
            result.files << s.report;
        return result; // the transaction rolls back: the staging tables too
    }

    // The business line: the last one wins. The base year follows the start
    // date only where no plan-year data holds it (checked above).
    {
        Staged& s = staged[Business];
        for (const QVariantMap& r : s.rows) {
            db.update(QStringLiteral("general"), general.value("rid").toLongLong(),
                      {{QStringLiteral("busname"), r.value("busname")},
                       {QStringLiteral("yrstartdate"), r.value("sdate")},
                       {QStringLiteral("openbal"), r.value("obal")},
                       {QStringLiteral("num37"), r.value("fd")}});
            ++s.report.posted;
        }
        // Reached with a new year only if the start date check found no data that holds the old
        // one. Going from 2024 to 2026 is a shift of 2, so a last year of 2033 becomes 2035 and
        // the plan keeps its length.
        if (newFirstYear != firstYear) {
            const int lastYear = general.value("lastyear").toInt();
            const int shift = newFirstYear - firstYear;
            // A last year that is 0 or lies before the first year marks no span to preserve, so it
            // is written back unchanged.
            db.exec(QStringLiteral("UPDATE general SET firstyear=?, lastyear=? WHERE rid=?"),
                    {newFirstYear, lastYear >= firstYear && lastYear > 0 ? lastYear + shift : lastYear, general.value("rid")});
            // Rows that hold no figure move with their plan years; the chart's stamp follows the new base year.
            store::shiftPlanYears(db, shift, {QStringLiteral("general")});
            s.report.notes << QStringLiteral("the base year is now %1").arg(newFirstYear);
        }
    }
    // Read again because the business line may just have moved both years; the values read before
    // the checks would be out of date.
    const QVariantMap years = db.rows(QStringLiteral("SELECT firstyear, lastyear FROM general ORDER BY rid LIMIT 1")).value(0);
    const int baseYear = years.value("firstyear").toInt();
    const int lastYear = years.value("lastyear").toInt();

    // Sizes of every plan year, ten years a call, and the base-year price and yield.
    {
        Staged& s = staged[Crops];
        // For a plan from 2024 to 2036 the first block starts in 2024 with ten years and the
        // second in 2034, where the minimum leaves 3. With lastYear before baseYear the loop does
        // not run, and the note further down says so.
        for (int start = baseYear; start <= lastYear; start += businesssetup::kSizeYears) {
            businesssetup::EnterpriseSizes sizes;
            sizes.firstYear = start;
            sizes.years = std::min(businesssetup::kSizeYears, lastYear - start + 1);
            int num = 0;
            for (const QVariantMap& r : s.rows) {
                businesssetup::EnterpriseSizeRow row;
                row.num = ++num;
                row.cname = r.value("cname").toString();
                row.entone = r.value("entid").toInt();
                row.lorp = enterprises.value(row.entone).value("lorp").toString().trimmed();
                // The file gives one area per enterprise, so that area is repeated for each year
                // of the block.
                for (double& v : row.sizes)
                    v = r.value("hectares").toDouble();
                sizes.rows << row;
            }
            businesssetup::saveEnterpriseSizes(db, sizes);
        }
        QList<int> noBaseYear;
        for (const QVariantMap& r : s.rows) {
            const int entid = r.value("entid").toInt();
            // Rounded to what is posted: a price of 245.678 is stored as 245.68 and a yield of
            // 2.3456 as 2.346. Only the row of the base year is touched.
            const QSqlQuery u = db.exec(QStringLiteral("UPDATE ent SET avev=?, yield=? WHERE entone=? AND nyear=?"),
                                        {roundTo(r.value("sprice").toDouble(), 2), roundTo(r.value("yield").toDouble(), 3), entid, baseYear});
            // No affected row means the enterprise has no ent row in the base year. That is
            // reported as a note and does not stop the batch; the line still counts as posted.
            if (u.numRowsAffected() <= 0 && !noBaseYear.contains(entid))
                noBaseYear << entid;
            ++s.report.posted;
        }
        if (lastYear < baseYear)
            s.report.notes << QStringLiteral("no plan years, so no sizes");
        for (int entid : noBaseYear)
            s.report.notes << QStringLiteral("enterprise %1 has no base-year row, so it got sizes and no price or yield").arg(entid);
    }

    // Land and the other assets, numbered from the sequence.
    {
        Staged& s = staged[Land];
        for (const QVariantMap& r : s.rows) {
            // Built anew from the row that passed the checks, so the asset equals the one that was
            // validated.
            fixedassets::Asset a = assetOf(Land, r);
            fixedassets::addAsset(db, a);
            ++s.report.posted;
        }
    }
    for (int f : {Plant, Structures, Vehicles, Water}) {
        Staged& s = staged[f];
        QStringList passed;
        int line = 0;
        for (const QVariantMap& r : s.rows) {
            ++line;
            if (r.value("pprice").toDouble() <= 0) {
                // Keeps the line's number in the file, so the report can say which lines gave no
                // asset.
                passed << QString::number(line);
                continue;
            }
            fixedassets::Asset a = assetOf(f, r);
            fixedassets::addAsset(db, a);
            ++s.report.posted;
        }
        if (!passed.isEmpty())
            s.report.notes << QStringLiteral("%1 %2 passed over (no purchase price)")
                                  .arg(QLatin1String(passed.size() == 1 ? "line" : "lines"), passed.join(QStringLiteral(", ")));
    }

    // Opening values by the one rule the trial balance uses.
    {
        Staged& s = staged[Ncl];
        QList<OpeningValue> values;
        QList<int> notAbove0;
        int line = 0;
        for (const QVariantMap& r : s.rows) {
            ++line;
            const int id = r.value("nglid").toInt();
            if (id <= 0) {
                // Several lines may carry the same unusable id, and the report names it once.
                if (!notAbove0.contains(id))
                    notAbove0 << id;
                continue;
            }
            values << OpeningValue{id, r.value("amount").toDouble(), line};
        }
        // Opens a transaction of its own while tx is still open, so its commit must not be taken
        // as the end of the batch: a later error has to undo these values too.
        const OpeningValuesResult o = setOpeningValues(db, values);
        // The two lists cannot overlap, because only ids above 0 were handed to setOpeningValues.
        QList<int> skipped = notAbove0 + o.skipped;
        for (const OpeningValue& v : values)
            if (!o.skipped.contains(v.id))
                ++s.report.posted;
        auto ids = [](const QList<int>& xs) {
            QStringList t;
            for (int x : xs)
                t << QString::number(x);
            return t.join(QStringLiteral(", "));
        };
        if (!skipped.isEmpty())
            s.report.notes << QStringLiteral("ids skipped (no such row): %1").arg(ids(skipped));
        if (!o.outsideBands.isEmpty())
            s.report.notes << QStringLiteral("set outside bands 6 to 10, so the opening-balances screen does not show them: %1")
                                  .arg(ids(o.outsideBands));
    }

    // The hook is optional. It runs inside the open transaction, so an exception from it would
    // undo the batch.
    if (hooks.cashflowStarts)
        hooks.cashflowStarts();
    if (cashflow) {
        Staged& s = staged[Cashentry];
        // Runs after the business line is posted, so the cashflow is written under the final base
        // year.
        const CashflowImportResult c = importCashflowLines(db, cashLines, s.report.file, true);
        // Adds 1 for a line with an amount in some month, so posted can be lower than the number
        // of lines read.
        for (const CashflowFileLine& l : cashLines)
            s.report.posted += std::any_of(l.months.begin(), l.months.end(), [](double a) { return a != 0; });
        s.report.notes << QStringLiteral("%1 and %2 written")
                              .arg(plural(c.lines, "budget line", "budget lines"), plural(c.movements, "trading movement", "trading movements"));
        s.report.remarks << c.notes;
    }
    // Must follow the sizes, prices and cashflow, since it works from what they stored. It is
    // inside the transaction, so a failure here leaves the plan as it was.
    trading::recalculateTrading(db, trading::RecalcOptions::afterImportOrCopy());
    // Emptied before the commit, so that the posted data and the clean tables become permanent in
    // one step.
    emptyStaging();
    tx.commit();
    // Set only after the commit has returned; an error in the commit never yields a result that
    // claims success.
    result.imported = true;
    for (const Staged& s : staged)
        result.files << s.report;
    return result;
}

} // namespace tv::imports
