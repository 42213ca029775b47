/*
 * Tells the two kinds of Excel workbook apart by their first bytes and passes each to its own
 * reader, which returns the first sheet as a sparse list of cells. The helpers in between serve
 * those readers: they word the errors, hold the cell list to its limits and turn date serials into
 * Qt values. The functions that return an Error only build it; throwing it is the caller's part.
 */
#include "platform/sheetparse.h"
#include "platform/sheetreaders.h"
#include "store/error.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTime>

#include <cmath>

namespace tv::platform {

// The letters act as digits 1 to 26 with no zero, hence the n - 1 before each division. Column 27
// starts as n = 28: remainder 1 gives "b", then n = 1 gives "a", so the name is "ab".
QString columnName(int column)
{
    QString s;
    int n = column + 1;
    while (n > 0) {
        const int r = (n - 1) % 26;
        s.prepend(QChar(u'a' + r));
        n = (n - 1) / 26;
    }
    return s;
}

QString cellName(int row, int column) { return columnName(column).toUpper() + QString::number(row + 1); }

namespace sheetread {

QString fileOf(const QString& p) { return QFileInfo(p).fileName(); }
Error damaged(const QString& path, const QString& detail)
{
    QString m = QStringLiteral("The workbook %1 is damaged and cannot be read").arg(fileOf(path));
    if (!detail.isEmpty())
        m += QStringLiteral(" (%1)").arg(detail);
    return Error(m + QLatin1Char('.'));
}

Error encrypted(const QString& path)
{
    return Error(QStringLiteral("The workbook %1 is protected by a password. Save it without a password and try again.")
                     .arg(fileOf(path)));
}

// The text in what must carry on the sentence after the workbook's name, so it has to start with a
// verb.
Error unreadableCell(const QString& path, int row, int col, const QString& what)
{
    return Error(QStringLiteral("Cell %1 of the workbook %2 %3, so it cannot be read. Nothing was imported.")
                     .arg(cellName(row, col), fileOf(path), what));
}

// Cells are kept as a list of those that exist, so a far-off cell costs one
// entry, not a grid; the count is held to the limit the reply can carry.
void putCell(SparseSheet& s, int row, int col, const QVariant& v, const QString& path)
{
    if (row >= kMaxSheetRows || col >= kMaxSheetColumns)
        throw damaged(path, QStringLiteral("cell beyond %1").arg(cellName(kMaxSheetRows - 1, kMaxSheetColumns - 1)));
    // Tested before the push, so the list can hold exactly kMaxSheetCells entries; repeated
    // entries for one cell count too.
    if (qint64(s.cells.size()) >= kMaxSheetCells)
        throw tooLarge(path);
    s.cells.push_back({row, col, v});
}

// In the 1900 system Excel counts a 29 February 1900 that never existed, as serial 60. Serials
// below 61 therefore count from 31 December 1899 (59 is 28 February) and later ones from a day
// earlier (61 is 1 March).
QVariant fromSerial(double serial, bool date1904)
{
    double days = std::floor(serial);
    const double frac = serial - days;
    QDate d;
    if (date1904)
        d = QDate(1904, 1, 1).addDays(qint64(days));
    else if (days < 61)
        d = QDate(1899, 12, 31).addDays(qint64(days));
    else
        d = QDate(1899, 12, 30).addDays(qint64(days));
    const qint64 ms = qint64(std::llround(frac * 86400000.0));
    if (ms == 0)
        return d;
    // Rounding to milliseconds can fill the whole day, which QTime cannot express, so the result
    // is the next day as a plain date.
    if (ms >= 86400000)
        return d.addDays(1);
    // Day 0 of the 1900 system carries no date, so 0.25 is just the time 06:00. In the 1904 system
    // day 0 is 1 January 1904 and the date stays.
    if (days == 0 && !date1904)
        return QTime::fromMSecsSinceStartOfDay(int(ms));
    return QDateTime(d, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

} // namespace sheetread

namespace {

bool looksEncryptedOle(const QString& path)
{
    // An encrypted .xlsx is an OLE container holding EncryptionInfo and
    // EncryptedPackage streams instead of a workbook.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray all = f.readAll();
    const QString name = QStringLiteral("EncryptedPackage");
    // Stream names in an OLE container are UTF-16, so the search needs two bytes per character,
    // not the Latin text.
    const QByteArray utf16(reinterpret_cast<const char*>(name.utf16()), name.size() * 2);
    return all.contains(utf16);
}

} // namespace

using namespace sheetread;

Error tooLarge(const QString& path)
{
    return Error(QStringLiteral("The first sheet of the workbook %1 holds more than %2 cells, more than Tillvane can "
                                "read. Delete the rows and columns that are not needed and try again.")
                     .arg(fileOf(path), QLocale(QLocale::English).toString(kMaxSheetCells)));
}

Error outOfMemory(const QString& path)
{
    return Error(QStringLiteral("The workbook %1 could not be read: it is damaged, or too large for Tillvane to read. Open it "
                                "in your spreadsheet program, save it again without what is not needed and try again.")
                     .arg(fileOf(path)));
}

SparseSheet parseWorkbook(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("The workbook %1 cannot be opened: %2").arg(QDir::toNativeSeparators(path), f.errorString()));
    const QByteArray head = f.read(8);
    f.close();
    static const QByteArray ole("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (head == ole) {
        // The older .xls format is an OLE container too, so this test has to come before readXls
        // is given the file.
        if (looksEncryptedOle(path))
            throw encrypted(path);
        return readXls(path);
    }
    if (head.startsWith("PK\x03\x04"))
        return readXlsx(path);
    throw Error(QStringLiteral("The file %1 is not an Excel workbook.").arg(fileOf(path)));
}

} // namespace tv::platform
