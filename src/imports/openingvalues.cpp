/*
 * Sets the opening values of chart rows, either from ids and amounts a caller supplies or from a
 * trial balance workbook. For a workbook, trialBalanceValues turns the sheet into a list and
 * setOpeningValues writes it, so both sources follow one rule for unknown ids. The result then
 * feeds the report text.
 */
#include "imports/openingvalues.h"

#include "platform/files.h"
#include "store/database.h"
#include "store/error.h"
#include "store/numberrange.h"
#include "store/numbers.h"

#include <QFileInfo>

#include <QDir>
#include <QHash>

namespace tv::imports {

namespace {

QString idList(const QList<int>& ids)
{
    QStringList out;
    for (int id : ids)
        out << QString::number(id);
    return out.join(QStringLiteral(", "));
}

} // namespace

// An unknown id is skipped and listed once, not treated as an error. If an id repeats, the later
// value overwrites the earlier one, but the id counts once in the result.
OpeningValuesResult setOpeningValues(store::Database& db, const QList<OpeningValue>& values)
{
    OpeningValuesResult r;
    QHash<int, int> bands;
    for (const QVariantMap& row : db.rows(QStringLiteral("SELECT nglid, nband FROM nominal")))
        bands.insert(row.value("nglid").toInt(), row.value("nband").toInt());
    store::Transaction tx(db);
    QList<int> setIds;
    for (const OpeningValue& v : values) {
        if (!bands.contains(v.id)) {
            if (!r.skipped.contains(v.id))
                r.skipped << v.id;
            continue;
        }
        db.exec(QStringLiteral("UPDATE nominal SET bopenvm=?, bopenvt=? WHERE nglid=?"), {v.value, v.value, v.id});
        if (!setIds.contains(v.id)) {
            setIds << v.id;
            const int band = bands.value(v.id);
            // The value is already written at this point; the band only decides whether the id is
            // reported.
            if (band < 6 || band > 10)
                r.outsideBands << v.id;
        }
    }
    tx.commit();
    r.set = int(setIds.size());
    return r;
}

QList<OpeningValue> trialBalanceValues(const platform::Sheet& sheet, const QString& file)
{
    QList<OpeningValue> out;
    const store::NumberRange values = store::fieldRange(QStringLiteral("nominal"), QStringLiteral("bopenvm"));
    for (int i = 0; i < sheet.rows.size(); ++i) {
        const QVariantList& row = sheet.rows[i];
        auto text = [&](int col) { return platform::cellText(row.value(col)); };
        // Heading rows are recognised by this text in the third column and leave no entry, not
        // even a skipped one.
        if (text(2).trimmed() == QLatin1String("cname"))
            continue;
        auto number = [&](int col, const store::NumberRange& range) { return platform::cellNumber(row.value(col), i, col, file, range); };
        OpeningValue v;
        v.line = i + 1;
        // Fractions are cut off, so 0.9 becomes 0 and is treated as no id.
        v.id = int(truncTo(number(6, store::wholeNumberRange()), 0));
        if (v.id <= 0) {
            // A row without an id (a title, a date line, a total) names no
            // chart row: it is reported as skipped and its amounts not read.
            out << v;
            continue;
        }
        // Debit and credit are added as they stand, then rounded to whole units. Adding 0.0 turns
        // a negative zero into plain zero.
        v.value = roundTo(number(3, values) + number(4, values), 0) + 0.0;
        // Two amounts within the range can still add up to one outside it.
        if (const QString why = store::outOfRange(v.value, values); !why.isEmpty())
            throw Error(QStringLiteral("Row %1 of %2: the debit and credit together come to %3 Nothing was imported.").arg(v.line).arg(file, why));
        out << v;
    }
    return out;
}

// The xls name is preferred when both exist. The result is never empty: with neither found, it is
// the path where the xls would be.
QString defaultTrialBalancePath(const QString& programFolder)
{
    const QString exportDir = platform::pathCaseless(programFolder, QStringLiteral("EXPORT"));
    for (const char* name : {"EXPTRIAL.xls", "EXPTRIAL.xlsx"}) {
        const QString found = platform::findCaseless(exportDir, QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return QDir(exportDir).filePath(QStringLiteral("EXPTRIAL.xls"));
}

// The whole sheet is read and checked before the first write, so a bad row leaves the chart
// untouched.
OpeningValuesResult importTrialBalance(store::Database& db, const QString& path)
{
    return setOpeningValues(db, trialBalanceValues(platform::readWorkbook(path), QFileInfo(path).fileName()));
}

QString openingValuesReport(const OpeningValuesResult& r)
{
    QString text = QStringLiteral("Data has been copied\n%1 %2 set.").arg(r.set).arg(r.set == 1 ? QStringLiteral("row") : QStringLiteral("rows"));
    if (!r.skipped.isEmpty())
        text += QStringLiteral(" Skipped, naming no cashflow row: %1.").arg(idList(r.skipped));
    if (!r.outsideBands.isEmpty())
        text += QStringLiteral(" Set outside bands 6 to 10, so not shown on the opening balances screen: %1.").arg(idList(r.outsideBands));
    return text;
}

} // namespace tv::imports
