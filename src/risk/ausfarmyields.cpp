/*
 * Reads crop yields out of a workbook sheet and stores them for the enterprises that a mapping
 * grid ties to its crop columns. The save builds its rows in memory first and only then opens the
 * transaction that replaces the stored yields and updates the mapping numbers. Cells outside the
 * sheet read as empty text, so short rows need no checks of their own.
 */
#include "risk/ausfarmyields.h"

#include "risk/riskfiles.h"
#include "risk/yields.h"
#include "store/database.h"
#include "store/numbers.h"

namespace tv::risk {

namespace {
QString text(const platform::Sheet& s, int row, int col)
{
    if (row < 0 || row >= s.rows.size() || col < 0 || col >= s.rows[row].size())
        return QString();
    return platform::cellText(s.rows[row][col]).trimmed();
}
} // namespace

QStringList ausfarmCropHeadings(const platform::Sheet& sheet)
{
    int count = -1;
    QStringList headings;
    for (int r = 0; r < sheet.rows.size(); ++r) {
        if (text(sheet, r, 1) != QLatin1String("GSR"))
            continue;
        // The crop count is fixed once, by the first GSR row that has DSE: with DSE in column G, c
        // is 6 and the count 4, so C to F are the crops. GSR rows before it add nothing.
        if (count < 0)
            for (int c = 3; c <= 22; ++c) // D to W
                if (text(sheet, r, c) == QLatin1String("DSE")) {
                    count = c - 2;
                    break;
                }
        if (count > 0) {
            headings.clear();
            for (int k = 0; k < count; ++k)
                headings << text(sheet, r, 2 + k);
        }
    }
    return headings;
}

QList<YieldRow> ausfarmYieldRows(const platform::Sheet& sheet, const QList<MappingRow>& grid)
{
    QList<YieldRow> out;
    int num = 0;
    for (int r = 1; r < sheet.rows.size(); ++r)
        for (const MappingRow& g : grid) {
            if (g.num2 <= 0)
                continue;
            // Crop 1 reads column index 2 (C) and crop 20 index 21 (V).
            YieldRow y;
            y.num = ++num;
            y.yr = wholePart(text(sheet, r, 0));
            y.entid = g.num3;
            y.entname = g.cnameimport;
            // Crop numbers above 20 name no column: 0.
            y.yield = g.num2 <= 20 ? roundTo(leadingNumber(text(sheet, r, 2 + g.num2 - 1)), 3) : 0.0;
            out << y;
        }
    return out;
}

int saveAusfarmYields(store::Database& db, const platform::Sheet& sheet, const QList<MappingRow>& grid)
{
    const QList<YieldRow> rows = ausfarmYieldRows(sheet, grid);
    store::Transaction t(db);
    replaceYields(db, rows);
    // Every listed position keeps the number typed on its line in this visit,
    // so the generator's workbooks follow this mapping (0 where none was typed).
    for (const MappingRow& g : grid)
        db.exec(QStringLiteral("UPDATE croppnames SET num2 = ? WHERE num = ?"), {g.num2, g.num});
    t.commit();
    return int(rows.size());
}

} // namespace tv::risk
