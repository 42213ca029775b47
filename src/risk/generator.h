#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace tv::store {
class Database;
}

namespace tv::risk {

// The exchange with the outside price generator: the folders `input` and
// `output` of the program folder (the program's own: files of the kinds it
// writes and reads there are deleted before every run), the settings and
// yield workbooks it is given, its start, and the price file it leaves.

struct ExchangeFolders {
    QString input, output;
};
// Finds input and output (any letter case, exactly that name) and creates the
// ones that are missing.
ExchangeFolders prepareExchangeFolders(const QString& programFolder);

// The generator is named in generator.ini in the program folder, key
// [generator] program; empty when none is set.
inline constexpr const char* kGeneratorSettingsFile = "generator.ini";
QString generatorProgram(const QString& programFolder);
void setGeneratorProgram(const QString& programFolder, const QString& program);

// modelsettings.xlsx in the program folder: the number of iterations and of years.
QString writeModelSettings(const QString& programFolder, int iterations, int years);

// One workbook per Ausfarm crop heading of the mapping list, in position
// order, named after the heading (refused with a message naming it when the
// heading is no safe file name) + "Yields.xlsx": the column "yield" and the
// stored yields, in year order, of the first enterprise mapped to that crop,
// one decimal. Returns the files written.
QStringList writeYieldWorkbooks(store::Database& db, const QString& programFolder);

// The generator's run: output's csv and workbook files deleted, then the
// program started in the program folder without arguments; keepWaiting is
// asked while it runs (false stops it).
enum class RunResult { NoProgram, FailedToStart, Failed, Cancelled, Finished };
struct GeneratorRun {
    RunResult result = RunResult::NoProgram;
    QString message; // for the user, empty when it finished well
};
GeneratorRun runGenerator(const QString& programFolder, const std::function<bool()>& keepWaiting = {});

// One line of the price file split the generator's way: at most 20 fields;
// once the 20th has begun the rest of the line, without its commas, is added to it.
QStringList splitPriceLine(const QString& line);

// The rows of a price file (num, nrun, cname, ncol, baseval, nval, entid 0),
// one per year value; a line of fewer than four fields gives none. More rows
// than maxRows are refused (tv::Error naming the cap).
inline constexpr int kMaxPriceRows = 2000000;
QList<QVariantList> readPriceFile(const QString& path, int maxRows = kMaxPriceRows);
// Replaces the whole of `simprices` in one transaction.
void replaceSimprices(store::Database& db, const QList<QVariantList>& rows);

// The series of `simprices` in the order of their rows of run 1 and year 1.
QStringList simSeries(store::Database& db);

// The stored number of iterations and of years as the risk screens show them:
// 1000 and 8 when not set, years at most 10.
int storedIterations(store::Database& db);
int storedYears(store::Database& db);
// What the generator screens keep when left: the two boxes, years at most 10.
void storeRunSettings(store::Database& db, int iterations, int years);

} // namespace tv::risk
