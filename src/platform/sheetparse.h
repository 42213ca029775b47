#pragma once
#include "store/error.h"

#include <QDataStream>
#include <QIODevice>
#include <QString>
#include <QVariant>

#include <vector>

// The workbook parser proper. It runs in the reader program (tillvane-readbook),
// never inside Tillvane itself: a damaged file may take the parser or freexl
// down, and that must cost the reader, not the user's session. The program
// talks to the reader through the reply below.
namespace tv::platform {

// A sheet's own limits (the .xlsx format's) and the most cells the program
// squares into a grid: a few hundred bytes per cell held twice stays well
// inside the reader's memory limit.
inline constexpr int kMaxSheetRows = 1048576;
inline constexpr int kMaxSheetColumns = 16384;
inline constexpr qint64 kMaxSheetCells = 10'000'000;

struct SheetCell {
    int row;
    int col;
    QVariant value;
};

// The cells of the first sheet that hold something, in file order (a later
// duplicate wins).
struct SparseSheet {
    std::vector<SheetCell> cells;
};

QString columnName(int column);
QString cellName(int row, int column);

// Reads the first sheet; throws tv::Error with a message for the user.
SparseSheet parseWorkbook(const QString& path);
// A sheet holding more cells than the program squares into a grid.
Error tooLarge(const QString& path);
// A file whose reading ran out of memory: a damaged one, or one too large to
// read, whatever number of cells its sheet holds.
Error outOfMemory(const QString& path);

// The reply on the reader's standard output: a header, then either the cells
// or the message of the error, then a trailer, so a reply cut short is told
// from a whole one.
namespace reply {
inline constexpr quint32 kMagic = 0x54565742; // "TVWB"
inline constexpr quint32 kEnd = 0x454E4421;   // "END!"
inline constexpr QDataStream::Version kVersion = QDataStream::Qt_6_4;

inline void writeCells(QIODevice& out, const SparseSheet& s)
{
    QDataStream ds(&out);
    ds.setVersion(kVersion);
    ds << kMagic << quint8(0) << quint64(s.cells.size());
    for (const SheetCell& c : s.cells)
        ds << qint32(c.row) << qint32(c.col) << c.value;
    ds << kEnd;
}

inline void writeError(QIODevice& out, const QString& message)
{
    QDataStream ds(&out);
    ds.setVersion(kVersion);
    ds << kMagic << quint8(1) << message << kEnd;
}

// Reads a reply; false when it is malformed. On an error reply, *error holds
// its message and the sheet is empty.
inline bool read(const QByteArray& bytes, SparseSheet* sheet, QString* error)
{
    QDataStream ds(bytes);
    ds.setVersion(kVersion);
    quint32 magic = 0;
    quint8 kind = 255;
    ds >> magic >> kind;
    if (ds.status() != QDataStream::Ok || magic != kMagic)
        return false;
    if (kind == 1) {
        ds >> *error;
    } else if (kind == 0) {
        quint64 n = 0;
        ds >> n;
        if (n > quint64(kMaxSheetCells) || n > quint64(bytes.size()))
            return false;
        sheet->cells.reserve(size_t(n));
        for (quint64 i = 0; i < n && ds.status() == QDataStream::Ok; ++i) {
            qint32 r = -1;
            qint32 c = -1;
            QVariant v;
            ds >> r >> c >> v;
            if (r < 0 || r >= kMaxSheetRows || c < 0 || c >= kMaxSheetColumns)
                return false;
            sheet->cells.push_back({r, c, std::move(v)});
        }
    } else {
        return false;
    }
    quint32 end = 0;
    ds >> end;
    return ds.status() == QDataStream::Ok && end == kEnd && ds.atEnd();
}
} // namespace reply

} // namespace tv::platform
