// The .xls reader: the first sheet through freexl, cell by cell.
#include "platform/sheetreaders.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTime>

#include <freexl.h>

namespace tv::platform::sheetread {

// Opens a BIFF workbook with freexl, turns away one that cannot be opened, has a password or holds
// no sheet, then walks the first worksheet row by row and hands each filled cell to putCell as a
// QVariant. The selection must come before the dimensions and the cell values, because freexl
// answers both for the worksheet selected last. A failure leaves as an exception, so a caller gets
// a whole sheet or none.
SparseSheet readXls(const QString& path)
{
    const void* h = nullptr;
    const int rc = freexl_open(QFile::encodeName(path).constData(), &h);
    // Stands before the result is tested, so the handle is closed on each return or throw below. A
    // handle that is still null is skipped.
    struct Closer {
        const void* h;
        ~Closer()
        {
            if (h)
                freexl_close(h);
        }
    } closer{h};
    if (rc != FREEXL_OK) {
        if (rc == FREEXL_BIFF_WORKBOOK_NOT_FOUND)
            throw Error(QStringLiteral("The file %1 holds no Excel workbook.").arg(fileOf(path)));
        if (rc == FREEXL_INSUFFICIENT_MEMORY)
            throw Error(QStringLiteral("There is not enough memory to read the workbook %1.").arg(fileOf(path)));
        throw damaged(path, QStringLiteral("code %1").arg(rc));
    }
    unsigned int info = 0;
    if (freexl_get_info(h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        throw encrypted(path);
    if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &info) != FREEXL_OK || info == 0)
        throw Error(QStringLiteral("The workbook %1 has no sheet.").arg(fileOf(path)));
    if (freexl_select_active_worksheet(h, 0) != FREEXL_OK)
        throw damaged(path);
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(h, &rows, &cols) != FREEXL_OK)
        throw damaged(path);
    SparseSheet s;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue cell;
            const int cr = freexl_get_cell_value(h, r, c, &cell);
            if (cr != FREEXL_OK)
                throw unreadableCell(path, int(r), int(c), QStringLiteral("is damaged"));
            QVariant v;
            switch (cell.type) {
            case FREEXL_CELL_INT:
                // Widened to double so that a number cell has one type, however the workbook
                // stored it.
                v = double(cell.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                v = cell.value.double_value;
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                v = QString::fromUtf8(cell.value.text_value);
                break;
            case FREEXL_CELL_DATE:
                // freexl hands dates and times over as text, 2024-03-05 for a date, so they are
                // parsed back into Qt types.
                v = QDate::fromString(QString::fromLatin1(cell.value.text_value), Qt::ISODate);
                break;
            case FREEXL_CELL_DATETIME:
                v = QDateTime::fromString(QString::fromLatin1(cell.value.text_value), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                break;
            case FREEXL_CELL_TIME:
                v = QTime::fromString(QString::fromLatin1(cell.value.text_value), QStringLiteral("HH:mm:ss"));
                break;
            // An empty cell leaves v unset, and the test below keeps it out of the sparse sheet.
            default:
                break;
            }
            if (!v.isNull())
                putCell(s, int(r), int(c), v, path);
        }
    }
    return s;
}

} // namespace tv::platform::sheetread
