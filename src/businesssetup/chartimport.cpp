/*
 * Fills an empty chart from a workbook sheet in two stages: the sheet is first turned into checked
 * LedgerRow values without touching the database, then these are written in a single transaction.
 * A path leads through reading the workbook and fetching the fixed rows' names to the checks and
 * the write. A refusal in the first stage therefore leaves the chart as it was, and one in the
 * second leaves before the commit. The chart must hold at most two live rows, which the writing
 * stage tests for itself.
 */
#include "businesssetup/chartimport.h"

#include "businesssetup/chart.h"
#include "platform/files.h"
#include "platform/spreadsheet.h"
#include "store/database.h"
#include "store/error.h"
#include "store/messagetext.h"
#include "store/numberrange.h"
#include "store/numbers.h"
#include "store/tabledef.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace tv::businesssetup {

using store::Database;
using store::Transaction;

namespace {

// Sheet columns by letter: A nglid, B norder, C nband, D cname, E sht, F npr,
// N cqnt, O cvatcode, R calloc, S nsc, T npc, U clps.
enum Col { A = 0, B = 1, C = 2, D = 3, E = 4, F = 5, N = 13, O = 14, R = 17, S = 18, T = 19, U = 20 };

constexpr int kNameWidth = 20; // what the chart keeps of a name
constexpr int kLargestId = 9999; // ids stay below the year-index step of 10000

// value() yields an invalid QVariant past the end of a row, so a row with fewer cells than the
// highest column is not read out of bounds.
QString text(const QVariantList& row, int col) { return platform::cellText(row.value(col)).trimmed(); }

// A cell read whole as the number of a chart field, cut to a whole number;
// a text that is not a number, or a number outside the field's range, is
// refused naming the cell.
int whole(const QVariantList& row, qsizetype index, int col, const char* field)
{
    // The range comes from the definition of the nominal column, so a number too large for the
    // field is refused here and not at the write.
    const store::NumberRange range = store::fieldRange(QStringLiteral("nominal"), QLatin1String(field));
    return static_cast<int>(truncTo(platform::cellNumber(row.value(col), int(index), col, QString::fromLatin1(kLedgerWorkbook), range), 0));
}

bool blankRow(const QVariantList& row)
{
    for (const QVariant& v : row)
        if (!platform::cellText(v).trimmed().isEmpty())
            return false;
    return true;
}

QString where(int sheetRow) { return QStringLiteral("Row %1 of the ledger workbook").arg(sheetRow); }

} // namespace

// Returns an empty text when the folder or file is absent. importLedgerWorkbook turns that empty
// path into an error.
QString findLedgerWorkbook(const QString& programFolder)
{
    const QString exportDir = platform::findCaseless(programFolder, QStringLiteral("EXPORT"));
    if (exportDir.isEmpty())
        return QString();
    // The order matters: the .xls name is tried first and wins when both files exist. A folder
    // carrying one of the names is passed over.
    for (const char* name : {kLedgerWorkbook, "EXPLEDGER.xlsx"}) {
        const QString f = platform::findCaseless(exportDir, QString::fromLatin1(name));
        if (!f.isEmpty() && QFileInfo(f).isFile())
            return f;
    }
    return QString();
}

bool chartImportOffered(Database& db)
{
    // Counts live rows without looking at their ids. importLedgerRows asks again within its
    // transaction, so an earlier answer is not relied on.
    return db.scalar(QStringLiteral("SELECT count(*) FROM nominal WHERE ldelete=0")).toInt() <= 2;
}

QList<LedgerRow> readLedgerRows(const platform::Sheet& sheet, const QList<QPair<int, QString>>& fixedNames)
{
    QList<LedgerRow> rows; // in sheet order; a repeated id replaces its earlier row in place
    // Maps an id to its position in rows, so that a repeated id can overwrite its earlier row.
    QHash<int, qsizetype> byId;
    for (qsizetype i = 0; i < sheet.rows.size(); ++i) {
        const QVariantList& cells = sheet.rows[i];
        const int sheetRow = static_cast<int>(i) + 1;
        if (blankRow(cells))
            continue;
        // Has to precede the number reading below, which would refuse the heading text as not
        // being a number.
        if (text(cells, A).compare(QLatin1String("nglid"), Qt::CaseInsensitive) == 0)
            continue; // a header row, wherever it stands

        LedgerRow r;
        r.sheetRow = sheetRow;
        // The cell is cut to a whole number before the range test, so 0.5 becomes 0 and is
        // refused.
        const qint64 id = whole(cells, i, A, "nglid");
        if (id < 1 || id > kLargestId)
            throw Error(QStringLiteral("%1 cannot be imported: its id in column A (\"%2\") must be a whole number from 1 to %3. "
                                       "Nothing was imported.")
                            .arg(where(sheetRow), text(cells, A))
                            .arg(kLargestId));
        r.nglid = static_cast<int>(id);
        r.norder = whole(cells, i, B, "norder");
        r.nband = whole(cells, i, C, "nband");
        if (r.nband < 1 || r.nband > kBands)
            throw Error(QStringLiteral("%1 cannot be imported: its band in column C (\"%2\") must be from 1 to 12. Nothing was imported.")
                            .arg(where(sheetRow), text(cells, C)));
        // Trimmed again because the cut can leave a space at the end: "Contract harvesting and
        // carting" is cut after the space that follows "harvesting". The duplicate test below
        // compares these shortened names.
        r.cname = store::cutText(text(cells, D), kNameWidth).trimmed();
        if (r.cname.isEmpty())
            throw Error(QStringLiteral("%1 cannot be imported: it has no name in column D. Nothing was imported.").arg(where(sheetRow)));
        r.sht = text(cells, E);
        r.npr = whole(cells, i, F, "npr");
        r.cqnt = text(cells, N);
        r.cvatcode = text(cells, O);
        r.calloc = text(cells, R);
        r.nsc = whole(cells, i, S, "nsc");
        r.npc = whole(cells, i, T, "npc");
        r.clps = text(cells, U);
        // 1 needs both conditions: clps L with nsc 0 and npc 0 gives 1, while L with nsc 4 and npc
        // 0 gives 0.
        r.notav = (r.clps == QLatin1String("L") || r.clps == QLatin1String("P")) && r.nsc == r.npc ? 1 : 0;

        // If sheet rows 5 and 9 both have id 40, the result keeps the place of row 5 with the
        // content and sheet number of row 9. The name test runs after this loop, so the name of
        // the replaced row no longer counts.
        if (const auto it = byId.constFind(r.nglid); it != byId.constEnd())
            rows[*it] = r;
        else {
            byId.insert(r.nglid, rows.size());
            rows << r;
        }
    }
    if (rows.isEmpty())
        throw Error(QStringLiteral("The ledger workbook holds no chart rows. Nothing was imported."));

    // Names as the chart will hold them: the sheet's rows and the fixed rows
    // the sheet leaves in place.
    QHash<QString, const LedgerRow*> names;
    // names holds pointers into rows, so rows must not be added or removed from here on.
    for (const LedgerRow& r : rows) {
        if (const LedgerRow* other = names.value(r.cname)) {
            throw Error(QStringLiteral("Rows %1 and %2 of the ledger workbook have the same name %3; every chart row needs a "
                                       "name of its own. Nothing was imported.")
                            .arg(other->sheetRow)
                            .arg(r.sheetRow)
                            .arg(quoteField(r.cname)));
        }
        names.insert(r.cname, &r);
    }
    // A fixed row that the sheet supplies itself is skipped, as its present name is about to be
    // overwritten.
    for (const auto& [id, name] : fixedNames) {
        if (byId.contains(id))
            continue;
        if (const LedgerRow* r = names.value(name.trimmed()))
            throw Error(QStringLiteral("%1 has the name %2 of the fixed chart row %3; every chart row needs a name of its own. "
                                       "Nothing was imported.")
                            .arg(where(r->sheetRow), quoteField(r->cname))
                            .arg(id));
    }
    return rows;
}

// Expects rows that have passed readLedgerRows; ids, bands and names are not checked again here.
int importLedgerRows(Database& db, const QList<LedgerRow>& rows)
{
    Transaction t(db);
    // Tested inside the transaction and before the first write, while the live rows can still be
    // counted.
    if (!chartImportOffered(db))
        throw Error(QStringLiteral("The chart already holds cashflow rows of its own; the ledger workbook can only fill an empty "
                                   "chart. Nothing was imported."));
    const int base = db.scalar(QStringLiteral("SELECT coalesce(max(firstyear),0) FROM general")).toInt();

    // The fixed rows stay whatever the sheet holds; every other row goes
    // unless the sheet gives it again.
    db.exec(QStringLiteral("UPDATE nominal SET ldelete=1 WHERE nglid NOT IN (1, 2)"));
    // Lifts a removal mark that a fixed row may already carry; the statement above merely leaves
    // such a row alone.
    db.exec(QStringLiteral("UPDATE nominal SET ldelete=0 WHERE nglid IN (1, 2)"));

    int largest = 0;
    for (const LedgerRow& r : rows) {
        // The same values serve update and insert. ldelete false brings a row marked above back to
        // life, and the amounts start at 0.
        const QVariantMap values{{"norder", r.norder},   {"nband", r.nband},  {"cname", r.cname},       {"sht", r.sht},
                                 {"npr", r.npr},         {"cqnt", r.cqnt},    {"cvatcode", r.cvatcode}, {"calloc", r.calloc},
                                 {"nsc", r.nsc},         {"npc", r.npc},      {"clps", r.clps},         {"notav", r.notav},
                                 {"amount", 0},          {"bopenvm", 0},      {"bopenvt", 0},           {"bopenn", 0},
                                 {"entid", 0},           {"nyear", base},     {"ldelete", false},
                                 {"lused", r.nglid == 1 || r.nglid == 2}};
        // Rows marked for removal are found too, so an id already in the table is overwritten and
        // not inserted a second time.
        const QVariant rid = db.scalar(QStringLiteral("SELECT rid FROM nominal WHERE nglid=? ORDER BY rid LIMIT 1"), {r.nglid});
        if (rid.isValid()) {
            db.update(QStringLiteral("nominal"), rid.toLongLong(), values);
        } else {
            QVariantMap row = values;
            row.insert(QStringLiteral("nglid"), r.nglid);
            db.insert(QStringLiteral("nominal"), row);
        }
        largest = std::max(largest, r.nglid);
    }

    // The fixed rows count even if the sheet lacks them: a sheet whose only id is 1, in a chart
    // holding rows 1 and 2, gives 2, and the counter is set to 3. Rows still marked for removal
    // are left out.
    const int top = std::max(largest, db.scalar(QStringLiteral("SELECT coalesce(max(nglid),0) FROM nominal WHERE ldelete=0")).toInt());
    if (db.scalar(QStringLiteral("SELECT count(*) FROM counter WHERE cfilename='nominal'")).toInt() > 0)
        db.exec(QStringLiteral("UPDATE counter SET nprevno=? WHERE cfilename='nominal'"), {top + 1});
    else
        db.exec(QStringLiteral("INSERT INTO counter (cfilename, nprevno) VALUES ('nominal', ?)"), {top + 1});

    // The chart is put in order at once, so the import either stands whole
    // or not at all.
    processChartExit(db);
    t.commit();
    // Repeated ids were merged while reading, so this can be lower than the number of filled sheet
    // rows.
    return static_cast<int>(rows.size());
}

int importLedgerSheet(Database& db, const platform::Sheet& sheet)
{
    // The fixed rows' names are read before the import starts, because readLedgerRows has no
    // database to ask.
    QList<QPair<int, QString>> fixed;
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT nglid, cname FROM nominal WHERE nglid IN (1, 2) ORDER BY nglid")))
        fixed << qMakePair(r["nglid"].toInt(), r["cname"].toString());
    return importLedgerRows(db, readLedgerRows(sheet, fixed));
}

int importLedgerWorkbook(Database& db, const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        throw Error(QStringLiteral("The ledger workbook %1 is not in the EXPORT folder.").arg(QString::fromLatin1(kLedgerWorkbook)));
    return importLedgerSheet(db, platform::readWorkbook(path));
}

} // namespace tv::businesssetup
