/*
 * Reads an asset register sheet into asset rows in two passes. The first goes down the sheet,
 * checks each line against the chart, the numbers already in the table and the lines before it,
 * and collects the good ones in memory. The second stores them through addAsset inside one
 * transaction and then moves the "assets" counter on. A line that fails therefore throws before
 * anything is written. The result is filled by both passes: dates and skipped lines in the first,
 * imported count and highest number in the second.
 */
#include "fixedassets/assetimport.h"

#include "fixedassets/assetrecord.h"
#include "platform/files.h"
#include "platform/spreadsheet.h"
#include "store/database.h"
#include "store/error.h"
#include "store/numberrange.h"
#include "store/numbers.h"
#include "store/plancalendar.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <cmath>

namespace tv::fixedassets {

// Rows marked for removal don't count here, yet they keep their numbers until they are removed, so
// importAssetRegister still checks the register against them.
bool assetImportOffered(store::Database& db)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM assets WHERE ldelete = 0")).toInt() == 0;
}

bool isRegisterFileName(const QString& path)
{
    const QString name = QFileInfo(path).fileName().toLower();
    return name == QLatin1String("expassets.xls") || name == QLatin1String("expassets.xlsx");
}

QString defaultRegisterPath(const QString& exportDir)
{
    // The order of the names is the preference: with both files present the .xls is returned.
    for (const char* name : {"EXPASSETS.xls", "EXPASSETS.xlsx"}) {
        const QString found = platform::findCaseless(exportDir, QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return platform::pathCaseless(exportDir, QStringLiteral("EXPASSETS.xls"));
}

namespace {

// A row can hold fewer cells than the register has columns; a missing cell reads as empty text.
QString text(const QVariantList& row, int c) { return c < row.size() ? platform::cellText(row.at(c)).trimmed() : QString(); }

// Cuts toward zero: 12.9 gives 12 and -12.9 gives -12.
int whole(double v) { return int(std::trunc(v)); }

} // namespace

AssetImportResult importAssetRegister(store::Database& db, const platform::Sheet& sheet)
{
    const store::PlanCalendar cal = store::PlanCalendar::fromDatabase(db);
    if (!cal.isValid())
        throw Error(QStringLiteral("The business has no start date for its base year. Enter it in the business details first."));
    const QDate firstDay = cal.firstDay(1);
    QHash<int, bool> assetRows; // band-7 chart row -> it is land
    // Insert replaces an earlier entry, so if two chart rows shared a number the later rid would
    // decide whether it is land.
    QSqlQuery chart = db.exec(QStringLiteral("SELECT nglid, land FROM nominal WHERE nband = 7 ORDER BY rid"));
    while (chart.next())
        assetRows.insert(chart.value(0).toInt(), chart.value(1).toBool());
    QSet<int> used;
    // Takes in rows marked for removal too, because addAsset would refuse their numbers as well,
    // but without naming the sheet row.
    QSqlQuery nums = db.exec(QStringLiteral("SELECT nnom FROM assets"));
    while (nums.next())
        used.insert(nums.value(0).toInt());

    AssetImportResult result;
    QList<Asset> rows;
    QSet<int> seen;
    for (int r = 0; r < sheet.rows.size(); ++r) {
        const QVariantList& line = sheet.rows.at(r);
        const QString where = QStringLiteral("Row %1 of the register: ").arg(r + 1);
        if (text(line, 0).compare(QLatin1String("nglid"), Qt::CaseInsensitive) == 0)
            continue;
        // A row whose cells hold only spaces counts as empty too.
        bool empty = true;
        for (const QVariant& c : line)
            empty = empty && platform::cellText(c).trimmed().isEmpty();
        if (empty)
            continue;
        // Each cell read whole and held to the range of the field it fills.
        auto num = [&](int c, const char* field) {
            // The date parts and the years pass no field name and get the general whole-number
            // range; their narrower limits are checked further down.
            const store::NumberRange range = field ? store::fieldRange(QStringLiteral("assets"), QLatin1String(field)) : store::wholeNumberRange();
            return platform::cellNumber(c < line.size() ? line.at(c) : QVariant(), r, c, QStringLiteral("the register"), range, true);
        };
        const int day = whole(num(13, nullptr));
        const int month = whole(num(14, nullptr));
        const int year = whole(num(15, nullptr));
        const QDate bought(year, month, day);
        // Set for skipped lines as well, so the result tells the last line read and not the last
        // one imported.
        result.lastDay = day;
        result.lastMonth = month;
        result.lastYear = year;
        result.lastDate = bought;
        // The year needs its own test because QDate accepts small years: 1/4/24 is a valid day in
        // the year 24. A day such as 31/2/2020 fails isValid().
        if (year < 1000 || year > 9999 || !bought.isValid())
            throw Error(where + QStringLiteral("%1/%2/%3 is not a purchase date with a four-digit year.").arg(day).arg(month).arg(year));
        Asset a;
        a.nglid = whole(num(0, "nglid"));
        // The contains() test must come first: value() gives false for an unknown number, which
        // would read as "not land".
        if (!assetRows.contains(a.nglid) || assetRows.value(a.nglid))
            throw Error(where + QStringLiteral("%1 is not a non-current asset row of the chart (band 7, not land).").arg(a.nglid));
        a.nglidname = text(line, 1);
        a.cname = text(line, 2);
        a.nnom = whole(num(3, "nnom"));
        // addAsset would give a number of 0 or below a fresh one from the sequence, so it is
        // refused here to keep the register's own numbering.
        if (a.nnom <= 0)
            throw Error(where + QStringLiteral("the asset number must be above 0."));
        if (seen.contains(a.nnom))
            throw Error(where + QStringLiteral("asset number %1 is on another line too.").arg(a.nnom));
        if (used.contains(a.nnom))
            throw Error(where + QStringLiteral("asset number %1 is already used by an asset.").arg(a.nnom));
        seen.insert(a.nnom);
        a.cserial = line.size() > 4 ? platform::cellText(line.at(4)) : QString();
        const double price = num(5, "bpurvalue");
        // Tested before rounding, so -0.3 is refused although it would round to 0.
        if (price < 0)
            throw Error(where + QStringLiteral("the price cannot be negative."));
        a.bpurvalue = roundTo(price, 0);
        // A blank method is straight line, as the engine counts it; any
        // other letter but S or D stops the import.
        auto method = [&](int c) {
            // Just the first letter counts: "Straight" gives S and "dim" gives D.
            const QString m = text(line, c).toUpper().left(1);
            if (m.isEmpty())
                return QStringLiteral("S");
            if (m != QLatin1String("S") && m != QLatin1String("D"))
                throw Error(where + QStringLiteral("the depreciation methods must be S or D."));
            return m;
        };
        a.ctypeman = method(7);
        a.ctypetax = method(8);
        a.nyrman = whole(num(9, nullptr));
        a.nyrtax = whole(num(10, nullptr));
        if (a.nyrman < 0 || a.nyrman > 99 || a.nyrtax < 0 || a.nyrtax > 99)
            throw Error(where + QStringLiteral("the years must be 0 to 99."));
        a.nrateman = num(11, "nrateman");
        a.nratetax = num(12, "nratetax");
        a.dpurdate = bought;
        // addAsset makes the same check, but running it here puts the sheet row in the message and
        // comes before the first write.
        const QString invalid = validationError(a);
        if (!invalid.isEmpty())
            throw Error(where + invalid);
        // Comes after the checks, so a faulty line stops the import even when its date would have
        // skipped it. With a base year starting 1 April 2024, 31 March is imported and 1 April is
        // skipped.
        if (bought >= firstDay) {
            ++result.skipped;
            continue;
        }
        rows << a;
    }
    store::Transaction t(db);
    for (Asset& a : rows) {
        addAsset(db, a);
        result.highest = std::max(result.highest, a.nnom);
        ++result.imported;
    }
    // The table is asked as well because a row marked for removal may hold a higher number: with
    // 40 the highest imported and 57 on such a row, the counter becomes 58.
    const int next = std::max(result.highest, db.scalar(QStringLiteral("SELECT coalesce(max(nnom), 0) FROM assets")).toInt()) + 1;
    if (db.scalar(QStringLiteral("SELECT count(*) FROM counter WHERE cfilename = 'assets'")).toInt())
        db.exec(QStringLiteral("UPDATE counter SET nprevno = ? WHERE cfilename = 'assets'"), {next});
    else
        db.exec(QStringLiteral("INSERT INTO counter (cfilename, nprevno) VALUES ('assets', ?)"), {next});
    t.commit();
    return result;
}

} // namespace tv::fixedassets
