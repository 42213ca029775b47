/*
 * Runs the import steps that fill the sheep, yield and price tables from staged text files. Each
 * step reads and converts its file completely before it replaces its table, and turns a tv::Error
 * into a result text instead of letting it out. The chain therefore goes on after such a failure
 * and returns one text per step. The price step reads the yield file afresh, so it does not depend
 * on the yield step having worked.
 */
#include "risk/importchain.h"

#include "risk/percentileruns.h"
#include "risk/riskfiles.h"
#include "risk/sheepdata.h"
#include "risk/yields.h"
#include "store/database.h"
#include "store/error.h"

namespace tv::risk {

namespace {
const QString kSheepFile = QStringLiteral("importsheep.txt");
const QString kYieldFile = QStringLiteral("importyields.csv");
} // namespace

StepOutcome loadSheepFile(store::Database& db, const QString& programFolder, const std::function<void(int)>& progress)
{
    try {
        const QList<QStringList> records =
            readStagedFile(autoentryFile(programFolder, kSheepFile), u'\t', stagingWidths(QStringLiteral("sheepimp")));
        if (progress)
            progress(int(records.size()));
        QList<SheepRow> rows = sheepRowsFromRecords(records);
        // Counted before the derived rows are added, because the division fits only the file's own
        // rows, kSheepClasses times kSheepValues to a month; a part month is dropped. The row
        // total in the message does include the derived rows.
        const int months = int(rows.size()) / (kSheepClasses * kSheepValues);
        rows += derivedRows(rows, fixedDerivedPairs());
        replaceSheep(db, rows);
        return {true, QStringLiteral("Sheep data: %1 months loaded (%2 rows with the derived values).").arg(months).arg(rows.size())};
    } catch (const Error& e) {
        return {false, QStringLiteral("Sheep data not loaded, the sheep table is as it was: %1").arg(e.text())};
    }
}

StepOutcome loadYieldFile(store::Database& db, const QString& programFolder, const std::function<void(int)>& progress)
{
    try {
        const QList<QStringList> records =
            readStagedFile(autoentryFile(programFolder, kYieldFile), u',', stagingWidths(QStringLiteral("yieldimp")));
        if (progress)
            progress(int(records.size()));
        const QList<YieldRow> rows = yieldRowsFromRecords(db, records);
        replaceYields(db, rows);
        return {true, QStringLiteral("Yields: %1 rows loaded.").arg(rows.size())};
    } catch (const Error& e) {
        return {false, QStringLiteral("Yields not loaded, the yield table is as it was: %1").arg(e.text())};
    }
}

StepOutcome priceYieldFileCrops(store::Database& db, store::Database& sys, const QString& programFolder, RandomSource& random,
                                const std::function<void(int)>& progress)
{
    try {
        const QList<QStringList> records =
            readStagedFile(autoentryFile(programFolder, kYieldFile), u',', stagingWidths(QStringLiteral("yieldimp")));
        // Crop column k sits in field 2 + k of a record, so k 0 is the third field. A missing
        // record or field counts as 0, which lets a short file pass.
        auto column = [&](int record, int k) {
            return record < records.size() && 2 + k < records[record].size() ? wholePart(records[record][2 + k]) : 0;
        };
        QHash<int, QString> cropNames;
        QList<PricedEnterprise> sheep;
        for (const QVariantMap& m : db.rows(QStringLiteral("SELECT entid, cname, lorp FROM entone ORDER BY rid"))) {
            const QString lorp = m["lorp"].toString().trimmed();
            // The first C row for an entid gives its name; among B and T rows each replaces the
            // one before, leaving at most one sheep enterprise.
            if (lorp == QLatin1String("C") && !cropNames.contains(m["entid"].toInt()))
                cropNames.insert(m["entid"].toInt(), m["cname"].toString());
            if (lorp == QLatin1String("B") || lorp == QLatin1String("T"))
                sheep = {PricedEnterprise{m["entid"].toInt(), m["cname"].toString(), 0}}; // the last one counts
        }
        QList<PricedEnterprise> crops;
        for (int k = 0; k < kCropColumns; ++k) {
            // The third record holds the enterprise ids and the fourth the number paired with
            // each; a column without a positive id is left out.
            const int ent = column(2, k);
            if (ent > 0)
                crops << PricedEnterprise{ent, cropNames.value(ent), column(3, k)};
        }
        if (progress)
            progress(1);
        const QList<QVariantList> rows = generatePrices(loadPercentileTables(sys), crops, sheep, random);
        replacePrices(db, rows);
        return {true, QStringLiteral("Price runs: %1 rows for %2 crop column(s)%3.")
                          .arg(rows.size())
                          .arg(crops.size())
                          .arg(sheep.isEmpty() ? QString() : QStringLiteral(" and %1").arg(sheep.first().entname.trimmed()))};
    } catch (const Error& e) {
        return {false, QStringLiteral("Price runs not made, the prices table is as it was: %1").arg(e.text())};
    }
}

QStringList runImportChain(store::Database& db, store::Database& sys, const QString& programFolder, RandomSource& random)
{
    QStringList summary;
    // Only the sheep step depends on this setting: at 0 or below its table stays untouched, and
    // the other two steps still run.
    if (db.scalar(QStringLiteral("SELECT num37 FROM general ORDER BY rid LIMIT 1")).toDouble() > 0)
        summary << loadSheepFile(db, programFolder).text;
    else
        summary << QStringLiteral("Sheep data skipped: no wool fibre diameter is set.");
    summary << loadYieldFile(db, programFolder).text;
    summary << priceYieldFileCrops(db, sys, programFolder, random).text;
    return summary;
}

} // namespace tv::risk
