/*
 * Moves tables between Excel workbooks, grids in memory and the database. Reading starts a
 * separate reader process under resource limits, decodes its reply into sparse cells and squares
 * them into a Sheet; importSheet then stores such a grid as text columns, while cellNumber turns
 * single cells into checked numbers. Writing goes the other way, from rows of values through
 * libxlsxwriter to a temporary file that is renamed at the end. The reader's path and timeout are
 * shared by the whole process.
 */
#include "platform/spreadsheet.h"
#include "platform/files.h"

#include "platform/delimited.h"
#include "platform/sheetparse.h"
#include "store/database.h"
#include "store/error.h"
#include "store/messagetext.h"
#include "store/numberrange.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QRegularExpression>
#include <QTime>

#include <xlsxwriter.h>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>

namespace tv::platform {

namespace {

QString native(const QString& p) { return QDir::toNativeSeparators(p); }
QString fileOf(const QString& p) { return QFileInfo(p).fileName(); }

// The reader runs under these limits: a damaged file that makes it loop or
// ask for memory without end is stopped, not waited on.
constexpr rlim_t kReaderMemory = rlim_t(3) << 30; // 3 GiB of address space
// This counts computing time only. A reader that sleeps or waits uses none of it and is stopped by
// readerTimeoutMs instead.
constexpr rlim_t kReaderCpuSeconds = 120;
// This and readerOverride are looked up again on each readWorkbook call, so a change made through
// setWorkbookReader applies from the next read.
int readerTimeoutMs = 180000;
QString readerOverride;

// An override wins, then an executable beside the program, then the path fixed at build time. That
// last one is returned without a look at the disk; if nothing is there, the start in readWorkbook
// fails and reports it.
QString readerProgram()
{
    if (!readerOverride.isEmpty())
        return readerOverride;
    // Shipped beside the program; the build tree's copy serves tests and tools.
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/tillvane-readbook");
        if (QFileInfo(beside).isExecutable())
            return beside;
    }
    return QStringLiteral(TV_READBOOK_PATH);
}

Error unreadable(const QString& path)
{
    return Error(QStringLiteral("The workbook %1 could not be read: it is damaged or not a workbook Tillvane can read.")
                     .arg(fileOf(path)));
}

// An empty string counts as blank just like a null value, but a string of spaces, a zero and a
// false do not.
bool isBlank(const QVariant& v)
{
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

// Squares the cells into the grid, dropping the empty rows and columns after
// the last value. The grid is held to the same cell count as the reader's.
Sheet squared(const SparseSheet& sparse, const QString& path)
{
    // The first pass finds the last row and column holding a value; -1 means none was found. Blank
    // entries do not count, so cells that exist in the file without content cannot stretch the
    // grid.
    int lastRow = -1;
    int lastCol = -1;
    for (const SheetCell& c : sparse.cells)
        if (!isBlank(c.value)) {
            lastRow = std::max(lastRow, c.row);
            lastCol = std::max(lastCol, c.col);
        }
    if (lastRow < 0)
        throw Error(QStringLiteral("The first sheet of the workbook %1 is empty.").arg(fileOf(path)));
    // The limit applies to the whole rectangle, not to the entries: a single value in row
    // 1,000,000 and column 11 would need 11,000,000 cells. The product is taken in 64 bits because
    // a full sheet, 1,048,576 by 16,384, overflows an int.
    if (qint64(lastRow + 1) * qint64(lastCol + 1) > kMaxSheetCells)
        throw Error(QStringLiteral("The first sheet of the workbook %1 reaches cell %2, more than the %3 cells Tillvane "
                                   "can read. Delete the rows and columns that are not needed and try again.")
                        .arg(fileOf(path), cellName(lastRow, lastCol), QLocale(QLocale::English).toString(kMaxSheetCells)));
    Sheet s;
    s.columnCount = lastCol + 1;
    s.rows.resize(lastRow + 1);
    for (QVariantList& r : s.rows)
        r.resize(s.columnCount);
    // Blank entries may lie outside the rectangle, so the bounds test keeps the indexing valid.
    // Entries are applied in list order, which is what makes a later duplicate win, even a blank
    // one.
    for (const SheetCell& c : sparse.cells)
        if (c.row <= lastRow && c.col <= lastCol)
            s.rows[c.row][c.col] = isBlank(c.value) ? QVariant() : c.value;
    return s;
}

} // namespace

QStringList columnNames(int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << columnName(i);
    return out;
}

// A time of day is formatted here; the other types follow exportText, the same text writeWorkbook
// uses for dates it cannot store.
QString cellText(const QVariant& cell)
{
    if (cell.typeId() == QMetaType::QTime)
        return cell.toTime().toString(QStringLiteral("HH:mm:ss"));
    return exportText(cell);
}

// Number cells skip the text parsing but still pass the range check. Row and column count from
// zero and serve only to name the cell in messages, so row 2 and column 1 are reported as B3.
double cellNumber(const QVariant& cell, int row, int column, const QString& file, const store::NumberRange& range,
                  bool strict)
{
    const QString where = QStringLiteral("Cell %1 on the first sheet of %2").arg(cellName(row, column), file);
    double v = 0;
    if (cell.typeId() == QMetaType::Double || cell.typeId() == QMetaType::Int || cell.typeId() == QMetaType::LongLong) {
        v = cell.toDouble();
    } else {
        const QString t = cellText(cell).trimmed();
        // These returns come before the range check, so a blank cell gives 0 whatever the range
        // allows. With strict set, "-" and "n/a" go on to readNumber like other text, while a
        // blank cell is still 0.
        if (t.isEmpty() || (!strict && (t == QLatin1String("-") || t.compare(QLatin1String("n/a"), Qt::CaseInsensitive) == 0)))
            return 0; // nothing entered: blank, "n/a", "-"
        const std::optional<double> read = store::readNumber(t);
        if (!read) {
            throw Error(QStringLiteral("%1 reads %2, which is not a number Tillvane can read: write the number alone, "
                                       "with a point for decimals (thousands separators and a currency sign may stay). "
                                       "Nothing was imported.")
                            .arg(where, quoteField(t)));
        }
        v = *read;
    }
    if (const QString why = store::outOfRange(v, range); !why.isEmpty())
        throw Error(QStringLiteral("%1: %2 Nothing was imported.").arg(where, why));
    // Adding positive zero turns a negative zero into a plain 0 and leaves other values as they
    // are.
    return v + 0.0;
}

void setWorkbookReader(const QString& program, int timeoutMs)
{
    readerOverride = program;
    readerTimeoutMs = timeoutMs;
}

// The checks up to the start of the reader give the user the exact cause, such as a missing file
// or a folder. Once the reader runs, a crash, a timeout, a failing exit code or a malformed reply
// all end in the one general message of unreadable().
Sheet readWorkbook(const QString& path)
{
    const QFileInfo fi(path);
    if (!fi.exists())
        throw Error(QStringLiteral("The workbook %1 cannot be found.").arg(native(path)));
    if (!fi.isFile())
        throw Error(QStringLiteral("%1 is a folder, not a workbook.").arg(native(path)));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("The workbook %1 cannot be opened: %2").arg(native(path), f.errorString()));
    if (f.size() == 0)
        throw Error(QStringLiteral("The file %1 is empty: it holds no workbook.").arg(fileOf(path)));
    f.close();

    // The file is read in a program of its own, started with the path as its
    // one argument (no shell), so that nothing in it can take Tillvane down.
    QProcess p;
    p.setProgram(readerProgram());
    // The absolute path begins with a slash, so a file whose name starts with a dash cannot be
    // taken for an option.
    p.setArguments({fi.absoluteFilePath()});
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    // This runs in the child between fork and exec, so the limits bind the reader and not
    // Tillvane. Keep it to plain system calls: allocating memory or using Qt here can deadlock.
    // Soft and hard limits are equal, so an ordinary process cannot raise them again, and the zero
    // core size keeps a crash from leaving a dump.
    p.setChildProcessModifier([] {
        const rlimit mem{kReaderMemory, kReaderMemory};
        const rlimit cpu{kReaderCpuSeconds, kReaderCpuSeconds};
        const rlimit core{0, 0};
        setrlimit(RLIMIT_AS, &mem);
        setrlimit(RLIMIT_CPU, &cpu);
        setrlimit(RLIMIT_CORE, &core);
    });
    p.start();
    if (!p.waitForStarted())
        throw Error(QStringLiteral("The workbook %1 could not be read: Tillvane's workbook reader (%2) cannot be started. "
                                   "Install Tillvane again.")
                        .arg(fileOf(path), native(p.program())));
    // While it waits, QProcess also collects the reader's output, so a reply larger than the
    // pipe's buffer does not block the reader.
    if (!p.waitForFinished(readerTimeoutMs)) {
        p.kill();
        // The second wait collects the killed process before the QProcess object is destroyed.
        p.waitForFinished();
        throw unreadable(path);
    }
    // A reader that wants its own message shown must therefore exit with 0 and send an error
    // reply; with another exit code the reply is not looked at.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw unreadable(path);
    SparseSheet sparse;
    QString error;
    if (!reply::read(p.readAllStandardOutput(), &sparse, &error))
        throw unreadable(path);
    if (!error.isEmpty())
        throw Error(error);
    return squared(sparse, path);
}

void importSheet(store::Database& db, const Sheet& sheet, const QString& table, const QString& schema)
{
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // Placeholders in SQL stand for values, not for names, so table and schema are pasted into the
    // statements and have to match the pattern first.
    if (!ident.match(table).hasMatch() || !ident.match(schema).hasMatch())
        throw Error(QStringLiteral("\"%1\" cannot name an import table.").arg(table));
    if (sheet.columnCount <= 0)
        throw Error(QStringLiteral("The sheet is empty."));
    const QStringList cols = columnNames(sheet.columnCount);
    // The insert below leaves rid out, so SQLite numbers the records itself in the order of the
    // rows: sheet row 1 becomes rid 1.
    QStringList defs{QStringLiteral("rid INTEGER PRIMARY KEY")};
    QStringList quoted;
    for (const QString& c : cols) {
        defs << QStringLiteral("\"%1\" TEXT NOT NULL DEFAULT ''").arg(c);
        quoted << QStringLiteral("\"%1\"").arg(c);
    }
    const QString full = QStringLiteral("\"%1\".\"%2\"").arg(schema, table);
    // Dropping the old table, creating the new one and filling it belong to one transaction. An
    // error on a row throws before commit() is reached, so a half-filled table is not committed.
    store::Transaction tx(db, store::Transaction::LeavesChangeFlag);
    if (db.tableExists(table, schema))
        db.exec(QStringLiteral("DROP TABLE %1").arg(full));
    db.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(full, defs.join(QStringLiteral(", "))));
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(full, quoted.join(QStringLiteral(", ")),
                                    QStringList(cols.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    QSqlQuery q(db.handle());
    if (!q.prepare(insert))
        throw store::databaseError(db.path(), q.lastError(), insert);
    for (const QVariantList& row : sheet.rows) {
        for (int c = 0; c < sheet.columnCount; ++c)
        {
            const QString t = cellText(c < row.size() ? row[c] : QVariant());
            // A null QString would be bound as NULL and break the NOT NULL rule; the column
            // default does not help, since it applies only to columns left out of an insert. Rows
            // shorter than columnCount are filled up the same way.
            q.bindValue(c, t.isNull() ? QStringLiteral("") : t);
        }
        if (!q.exec())
            throw store::databaseError(db.path(), q.lastError(), insert);
    }
    tx.commit();
}

void writeWorkbook(const QString& path, const QStringList& fieldNames, const QList<QVariantList>& rows,
                   const QString& sheetName)
{
    // The field names take one row, so 1,048,575 records fill the sheet's 1,048,576 rows exactly.
    if (rows.size() + 1 > 1048576)
        throw Error(QStringLiteral("A workbook holds at most 1,048,575 rows; %1 cannot be written.").arg(fileOf(path)));
    const QFileInfo target(path);
    const QString temp = makeTempBeside(path);
    // opt.tmpdir will point into this array, so it needs a variable that is still alive when the
    // workbook is created.
    QByteArray tmpdir = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options opt{};
    // In this mode libxlsxwriter keeps only the current row in memory and flushes it when a later
    // one begins. Cells must therefore be written row by row from the top; an earlier row cannot
    // be filled in afterwards.
    opt.constant_memory = LXW_TRUE;
    opt.tmpdir = tmpdir.data();
    const QByteArray tempName = QFile::encodeName(temp);
    lxw_workbook* wb = workbook_new_opt(tempName.constData(), &opt);
    if (!wb) {
        QFile::remove(temp);
        throw Error(QStringLiteral("The workbook %1 cannot be created.").arg(native(path)));
    }
    // Closing comes first because it frees the workbook and also writes the file, which would
    // otherwise reappear after the removal. The lambda always throws, so callers need no return
    // after it.
    auto fail = [&](const QString& why) {
        workbook_close(wb);
        QFile::remove(temp);
        throw Error(why);
    };
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName.toUtf8().constData());
    if (!ws)
        fail(QStringLiteral("\"%1\" cannot name a sheet.").arg(sheetName));
    lxw_format* dateFmt = workbook_add_format(wb);
    format_set_num_format(dateFmt, "dd/mm/yyyy");
    lxw_format* stampFmt = workbook_add_format(wb);
    format_set_num_format(stampFmt, "dd/mm/yyyy hh:mm:ss");

    auto check = [&](lxw_error e, int r, int c) {
        if (e != LXW_NO_ERROR)
            fail(QStringLiteral("Cell %1 of %2 cannot be written: %3.")
                     .arg(cellName(r, c), fileOf(path), QString::fromUtf8(lxw_strerror(e))));
    };
    // An empty string writes no cell at all, so it looks the same as a null value in the finished
    // sheet.
    auto writeText = [&](int r, int c, const QString& s) {
        if (!s.isEmpty())
            check(worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), s.toUtf8().constData(), nullptr), r, c);
    };
    for (int c = 0; c < fieldNames.size(); ++c)
        writeText(0, c, fieldNames[c]);
    for (int i = 0; i < rows.size(); ++i) {
        const int r = i + 1;
        const QVariantList& row = rows[i];
        for (int c = 0; c < row.size(); ++c) {
            const QVariant& v = row[c];
            if (v.isNull() || !v.isValid())
                continue;
            switch (v.typeId()) {
            case QMetaType::Double:
            case QMetaType::Float:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong: {
                const double d = v.toDouble();
                // The format has no number for NaN or infinity, so such a value leaves its cell
                // empty.
                if (std::isfinite(d))
                    check(worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), d, nullptr), r, c);
                break;
            }
            case QMetaType::Bool:
                check(worksheet_write_boolean(ws, lxw_row_t(r), lxw_col_t(c), v.toBool() ? 1 : 0, nullptr), r, c);
                break;
            case QMetaType::QDate:
            case QMetaType::QDateTime: {
                // Date and time are taken apart without a local-time
                // QDateTime, whose time-zone lookups would cost a file
                // system call per cell.
                QDate day;
                QTime time(0, 0);
                if (v.typeId() == QMetaType::QDate) {
                    day = v.toDate();
                } else {
                    const QDateTime dt = v.toDateTime();
                    day = dt.date();
                    time = dt.time();
                }
                // A date can be invalid without being null; its cell stays empty too.
                if (!day.isValid())
                    break;
                // Excel's date serials cover the years 1900 to 9999, so a date in 1850, for
                // example, is kept as text.
                if (day.year() < 1900 || day.year() > 9999) {
                    writeText(r, c, exportText(v));
                    break;
                }
                // Milliseconds travel as a fraction of the seconds: 5 s and 250 ms become 5.25.
                lxw_datetime x{day.year(), day.month(), day.day(), time.hour(), time.minute(),
                               time.second() + time.msec() / 1000.0};
                check(worksheet_write_datetime(ws, lxw_row_t(r), lxw_col_t(c), &x,
                                               v.typeId() == QMetaType::QDate ? dateFmt : stampFmt),
                      r, c);
                break;
            }
            // Strings land here, and so does a time without a date, which is written as text.
            default:
                writeText(r, c, v.toString());
                break;
            }
        }
    }
    // The workbook is assembled here, so trouble such as a full disk may show only now. The call
    // frees wb even when it fails, so fail(), which would close it a second time, must not be used
    // from here on.
    const lxw_error e = workbook_close(wb);
    if (e != LXW_NO_ERROR) {
        QFile::remove(temp);
        throw Error(QStringLiteral("The workbook %1 cannot be written: %2.").arg(native(path), QString::fromUtf8(lxw_strerror(e))));
    }
    // A rename works only within one file system, so the temporary file has to be on the same one
    // as the target. An existing workbook is replaced only at this point.
    if (std::rename(tempName.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        QFile::remove(temp);
        throw Error(QStringLiteral("The workbook %1 cannot be put in place.").arg(native(path)));
    }
}

} // namespace tv::platform
