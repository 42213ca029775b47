/*
 * Turns a template sheet into a Template: rows with a name, band, id and twelve month amounts, and
 * an index of them by name. readTemplate gets the workbook, and in one overload the names of the
 * chart's fixed rows, and templateFromSheet does the rest: it checks the rows in one pass, numbers
 * those without an id and then builds byName. The store is only read here, so a refusal leaves it
 * as it was.
 */
#include "imports/template.h"

#include "store/database.h"
#include "store/error.h"
#include "store/messagetext.h"
#include "store/numberrange.h"
#include "store/numbers.h"
#include "store/schema.h"
#include "store/tabledef.h"

#include <QFileInfo>
#include <QSet>

#include <cmath>

namespace tv::imports {

namespace {

constexpr int kNameWidth = 20;
constexpr int kFirstFreeId = 3;  // 1 and 2 are the fixed rows
constexpr int kIdLimit = 10000;  // ids stay below the year-index step

// Zero-based columns. D is the first of the twelve months, which therefore run from index 3 to 14.
enum Col { A = 0, B = 1, C = 2, D = 3 };

// value() gives an empty variant past the end of the list, so a row shorter than the template is
// no out-of-range access.
QString cell(const QVariantList& row, int col) { return platform::cellText(row.value(col)); }

QString where(const QString& file, int sheetRow) { return QStringLiteral("Row %1 of the template %2").arg(sheetRow).arg(file); }

Error refused(const QString& file, int sheetRow, const QString& what)
{
    return Error(QStringLiteral("%1 %2. Nothing was imported.").arg(where(file, sheetRow), what));
}

// A workbook whose heading row is the field names of one of the program's own
// tables is a file Tillvane wrote (a budget or summary export, a rotation
// list), never a template: its rows would otherwise be read as chart rows and
// refused for a name or an id, as though the template were at fault.
QString exportedTable(const QVariantList& heading)
{
    QStringList fields;
    for (const QVariant& c : heading) {
        const QString t = platform::cellText(c).trimmed();
        if (t.isEmpty())
            break;
        fields << t.toLower();
    }
    constexpr int kCompared = 3; // enough fields to tell a table from a heading a person wrote
    if (fields.size() < kCompared)
        return QString();
    for (const store::TableDef& def : store::businessTables()) {
        if (def.columns.size() < kCompared)
            continue;
        bool same = true;
        // Compares the first three headings by position and without regard to case; later columns
        // play no part.
        for (int i = 0; i < kCompared && same; ++i)
            same = def.columns[i].name.compare(fields[i], Qt::CaseInsensitive) == 0;
        if (same)
            return def.name;
    }
    return QString();
}

} // namespace

QString templateName(const QString& cell)
{
    QString n = store::cutText(cell.trimmed(), kNameWidth);
    // The cut can leave a space at the end: "Sales of wool and a lamb" cut to 20 characters ends
    // in one. It is removed so that the name compares equal to the same name without it.
    while (!n.isEmpty() && n.back().isSpace())
        n.chop(1);
    return n;
}

BandCode bandOfCode(const QString& code)
{
    static const struct {
        const char* code;
        int band;
        int npr;
    } table[] = {{"SAL", 1, 1}, {"PUR", 2, -1}, {"MR", 3, 1},  {"OVH", 4, -1}, {"CA", 6, -1}, {"NCA", 7, -1},
                 {"CL", 8, -1}, {"NCL", 9, -1}, {"BC", 10, 1}, {"PI", 11, 1},  {"PE", 12, -1}};
    const QString c = code.trimmed().toUpper();
    // Matches by prefix, so "sales" becomes "SALES" and gives band 1. No code here begins with
    // another, so the order does not matter; a new code that did would have to stand before the
    // shorter one. A code that matches none gets the same values as SAL.
    for (const auto& t : table)
        if (c.startsWith(QLatin1String(t.code)))
            return {t.band, t.npr};
    return {1, 1};
}

const std::array<double, 12>& TemplateRow::amounts() const
{
    // An unreadable month is reported only when the amounts are wanted, so a caller that needs
    // just names and ids can still use the row. Code reading months directly would see zeros
    // instead of the error.
    if (!unreadMonth.isEmpty())
        throw Error(unreadMonth);
    return months;
}

// Throws as amounts() does when a month could not be read, so false means twelve zeros.
bool TemplateRow::hasAmounts() const
{
    for (double m : amounts())
        if (m != 0)
            return true;
    return false;
}

Template templateFromSheet(const platform::Sheet& sheet, const QString& file, const QStringList& fixedNames)
{
    Template t;
    t.file = file;
    bool headingSeen = false;
    int count = 0;
    QList<int> unnumbered;
    QHash<int, int> idRows;            // id -> sheet row
    QHash<QString, std::pair<int, QString>> codedNames; // name -> sheet row and column B as written
    QSet<QString> fixed;
    // Shortened like the names from the sheet, since a fixed name longer than the limit would
    // otherwise never match.
    for (const QString& n : fixedNames)
        fixed.insert(templateName(n));
    // Starts at 2, so that the first number given out is 3 when no row brings its own id.
    int largestId = kFirstFreeId - 1;
    const store::NumberRange amounts = store::fieldRange(QStringLiteral("items"), QStringLiteral("amt"));
    for (int r = 0; r < sheet.rows.size(); ++r) {
        const QVariantList& row = sheet.rows[r];
        const bool coded = !cell(row, A).trimmed().isEmpty();
        if (!headingSeen) {
            // The first row with text in column A is taken as the heading, whatever that text is.
            if (coded) {
                if (!exportedTable(row).isEmpty())
                    throw Error(QStringLiteral("The workbook %1 is a table Tillvane exported, not a chart-of-accounts template, so "
                                               "nothing was imported. Choose the template cofa.xlsx in the EXPORT folder, or a "
                                               "copy of it.")
                                    .arg(file));
                headingSeen = true;
                // The heading counts as 1, so the first coded row gets order 2.
                count = 1;
            }
            continue; // rows above the heading and the heading itself
        }
        TemplateRow tr;
        tr.sheetRow = r + 1;
        tr.coded = coded;
        tr.name = templateName(cell(row, B));
        try {
            // Adding 0.0 turns a negative zero into a plain one: -0.4 can round to -0.0, and -0.0
            // + 0.0 is 0.0.
            for (int m = 0; m < 12; ++m)
                tr.months[size_t(m)] = roundTo(platform::cellNumber(row.value(D + m), r, D + m, file, amounts), 0) + 0.0;
        } catch (const Error& e) {
            // One bad cell voids the whole row's amounts, including months already read, and its
            // message is kept for amounts() to throw.
            tr.months = {};
            tr.unreadMonth = e.text();
        }
        // Rows with column A blank skip these checks but are still added to the template, so they
        // may repeat a name.
        if (coded) {
            tr.order = ++count;
            tr.band = bandOfCode(cell(row, A));
            if (tr.name.isEmpty())
                throw refused(file, tr.sheetRow, QStringLiteral("has the band code %1 but no name in column B").arg(quoteField(cell(row, A))));
            if (fixed.contains(tr.name))
                throw refused(file, tr.sheetRow, QStringLiteral("is named %1 like one of the chart's fixed rows 1 and 2").arg(quoteField(tr.name)));
            const QString written = cell(row, B).trimmed();
            // A name not yet seen gives a first of 0, and sheet rows count from 1, so above 0
            // means found. The key is the shortened name; the full text kept beside it tells a
            // true duplicate from two names that differ only after the cut.
            if (const auto other = codedNames.value(tr.name); other.first > 0) {
                if (other.second == written)
                    throw refused(file, tr.sheetRow, QStringLiteral("is named %1 like row %2: each chart row needs a name of its own")
                                                         .arg(quoteField(written)).arg(other.first));
                throw refused(file, tr.sheetRow, QStringLiteral("is named %1, which begins with the same %2 characters as the name of "
                                                                "row %3, and a chart row keeps only the first %2: make them differ there")
                                                     .arg(quoteField(written)).arg(kNameWidth).arg(other.first));
            }
            codedNames.insert(tr.name, {tr.sheetRow, written});
            // A fraction is dropped, so 12.7 is id 12, and anything below 1 counts as no id. The
            // value stays a double until the limit has been checked, so the casts to int cannot
            // overflow.
            const double id = truncTo(platform::cellNumber(row.value(C), r, C, file, store::wholeNumberRange()), 0);
            if (id >= 1) {
                if (id == 1 || id == 2)
                    throw refused(file, tr.sheetRow, QStringLiteral("has the id %1 in column C, which belongs to a fixed row of the chart").arg(int(id)));
                if (id >= kIdLimit)
                    throw refused(file, tr.sheetRow, QStringLiteral("has the id %1 in column C: ids go up to 9999").arg(QString::number(id, 'f', 0)));
                if (const int other = idRows.value(int(id)); other > 0)
                    throw refused(file, tr.sheetRow, QStringLiteral("has the id %1 in column C, as row %2 has").arg(int(id)).arg(other));
                tr.id = int(id);
                idRows.insert(tr.id, tr.sheetRow);
                largestId = std::max(largestId, tr.id);
            } else {
                // The index this row takes when it is appended below.
                unnumbered << int(t.rows.size());
            }
        }
        t.rows << tr;
    }
    if (codedNames.isEmpty())
        throw Error(QStringLiteral("The workbook %1 holds no coded rows on the first sheet: a template row has its band code "
                                   "(SAL, PUR, OVH and the like) in column A and its name in column B, below a heading row. "
                                   "Choose the chart-of-accounts template (cofa.xlsx). Nothing was imported.")
                        .arg(file));
    // Numbering waits for the whole sheet, so a new id cannot clash with one given further down.
    // With ids 3 and 8 and one row blank, that row gets 9; the gap from 4 to 7 is not filled.
    for (int i : unnumbered) {
        if (largestId + 1 >= kIdLimit)
            throw refused(file, t.rows[i].sheetRow, QStringLiteral("has no id in column C and every id up to 9999 is taken"));
        t.rows[i].id = ++largestId;
    }
    // Each name maps to a list of row indexes in sheet order, since rows without a code may share
    // a name.
    for (int i = 0; i < t.rows.size(); ++i)
        t.byName[t.rows[i].name].append(i);
    return t;
}

Template readTemplate(const QString& path, const QStringList& fixedNames)
{
    return templateFromSheet(platform::readWorkbook(path), QFileInfo(path).fileName(), fixedNames);
}

Template readTemplate(store::Database& db, const QString& path)
{
    QStringList fixed;
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT cname FROM nominal WHERE nglid IN (1, 2) ORDER BY nglid")))
        fixed << r.value(QStringLiteral("cname")).toString();
    return readTemplate(path, fixed);
}

} // namespace tv::imports
