#include "platform/spreadsheet.h"
#include "platform/files.h"

#include "platform/delimited.h"
#include "store/database.h"
#include "store/error.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTime>
#include <QXmlStreamReader>

#include <freexl.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace tv::platform {

namespace {

QString native(const QString& p) { return QDir::toNativeSeparators(p); }
QString fileOf(const QString& p) { return QFileInfo(p).fileName(); }

Error damaged(const QString& path, const QString& detail = QString())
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

Error unreadableCell(const QString& path, int row, int col, const QString& what)
{
    return Error(QStringLiteral("Cell %1 of the workbook %2 %3, so it cannot be read. Nothing was imported.")
                     .arg(cellName(row, col), fileOf(path), what));
}

void putCell(Sheet& s, int row, int col, const QVariant& v)
{
    while (s.rows.size() <= row)
        s.rows.append(QVariantList());
    QVariantList& r = s.rows[row];
    while (r.size() <= col)
        r.append(QVariant());
    r[col] = v;
}

bool isBlank(const QVariant& v)
{
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

// Drops the empty rows and columns after the last value and squares the grid.
void finish(Sheet& s, const QString& path)
{
    int lastRow = -1;
    int lastCol = -1;
    for (int r = 0; r < s.rows.size(); ++r)
        for (int c = 0; c < s.rows[r].size(); ++c)
            if (!isBlank(s.rows[r][c])) {
                lastRow = r;
                lastCol = std::max(lastCol, c);
            }
    if (lastRow < 0)
        throw Error(QStringLiteral("The first sheet of the workbook %1 is empty.").arg(fileOf(path)));
    s.rows.resize(lastRow + 1);
    s.columnCount = lastCol + 1;
    for (QVariantList& r : s.rows) {
        r.resize(s.columnCount);
        for (QVariant& v : r)
            if (v.typeId() == QMetaType::QString && v.toString().isEmpty())
                v = QVariant();
    }
}

// Day serials of the 1900 system (with its phantom 29 February 1900) or 1904.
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
    if (ms >= 86400000)
        return d.addDays(1);
    if (days == 0 && !date1904)
        return QTime::fromMSecsSinceStartOfDay(int(ms));
    return QDateTime(d, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

// ---------------------------------------------------------------- .xls

Sheet readXls(const QString& path)
{
    const void* h = nullptr;
    const int rc = freexl_open(QFile::encodeName(path).constData(), &h);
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
    Sheet s;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue cell;
            const int cr = freexl_get_cell_value(h, r, c, &cell);
            if (cr != FREEXL_OK)
                throw unreadableCell(path, int(r), int(c), QStringLiteral("is damaged"));
            QVariant v;
            switch (cell.type) {
            case FREEXL_CELL_INT:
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
                v = QDate::fromString(QString::fromLatin1(cell.value.text_value), Qt::ISODate);
                break;
            case FREEXL_CELL_DATETIME:
                v = QDateTime::fromString(QString::fromLatin1(cell.value.text_value), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                break;
            case FREEXL_CELL_TIME:
                v = QTime::fromString(QString::fromLatin1(cell.value.text_value), QStringLiteral("HH:mm:ss"));
                break;
            default:
                break;
            }
            if (!v.isNull())
                putCell(s, int(r), int(c), v);
        }
    }
    finish(s, path);
    return s;
}

// ---------------------------------------------------------------- .xlsx

struct ZipCloser {
    void operator()(zip_t* z) const
    {
        if (z)
            zip_discard(z);
    }
};

class XlsxReader {
public:
    explicit XlsxReader(const QString& path) : path_(path)
    {
        int err = 0;
        zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
        if (!z) {
            // It began as a zip file, so it is a damaged or cut-short workbook.
            throw damaged(path);
        }
        zip_.reset(z);
    }

    Sheet read()
    {
        QString workbook = QStringLiteral("xl/workbook.xml");
        const QHash<QString, QString> rootRels = relationships(QStringLiteral("_rels/.rels"), QString(), true);
        if (rootRels.contains(QStringLiteral("#officeDocument")))
            workbook = rootRels.value(QStringLiteral("#officeDocument"));
        if (!has(workbook))
            throw Error(QStringLiteral("The file %1 is not an Excel workbook.").arg(fileOf(path_)));
        const QString base = workbook.contains(u'/') ? workbook.left(workbook.lastIndexOf(u'/') + 1) : QString();
        const QString relsName = base + QStringLiteral("_rels/") + workbook.mid(base.size()) + QStringLiteral(".rels");
        const QHash<QString, QString> rels = relationships(relsName, base, false);

        // The first sheet in tab order, and the date system.
        QString sheetRid;
        {
            QXmlStreamReader x(entry(workbook));
            while (!x.atEnd()) {
                x.readNext();
                if (!x.isStartElement())
                    continue;
                if (x.name() == QLatin1String("workbookPr")) {
                    const QString v = x.attributes().value(QStringLiteral("date1904")).toString();
                    date1904_ = v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
                } else if (x.name() == QLatin1String("sheet") && sheetRid.isEmpty()) {
                    for (const QXmlStreamAttribute& a : x.attributes())
                        if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty())
                            sheetRid = a.value().toString();
                    if (sheetRid.isEmpty())
                        sheetRid = x.attributes().value(QStringLiteral("r:id")).toString();
                }
            }
            if (x.hasError())
                throw damaged(path_, x.errorString());
        }
        QString sheetPath = rels.value(sheetRid);
        if (sheetPath.isEmpty() || !has(sheetPath))
            sheetPath = base + QStringLiteral("worksheets/sheet1.xml");
        if (!has(sheetPath))
            throw Error(QStringLiteral("The workbook %1 has no sheet.").arg(fileOf(path_)));

        for (auto it = rels.begin(); it != rels.end(); ++it) {
            if (it.key() == QLatin1String("#sharedStrings"))
                readSharedStrings(it.value());
            else if (it.key() == QLatin1String("#styles"))
                readStyles(it.value());
        }
        return readSheet(sheetPath);
    }

private:
    bool has(const QString& name) const
    {
        return zip_name_locate(zip_.get(), name.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
    }

    QByteArray entry(const QString& name) const
    {
        const zip_int64_t i = zip_name_locate(zip_.get(), name.toUtf8().constData(), ZIP_FL_NOCASE);
        if (i < 0)
            throw damaged(path_, QStringLiteral("%1 is missing").arg(name));
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip_.get(), zip_uint64_t(i), 0, &st) != 0)
            throw damaged(path_);
        if (st.encryption_method != ZIP_EM_NONE)
            throw encrypted(path_);
        zip_file_t* f = zip_fopen_index(zip_.get(), zip_uint64_t(i), 0);
        if (!f)
            throw damaged(path_, name);
        QByteArray out;
        char buf[1 << 16];
        for (;;) {
            const zip_int64_t n = zip_fread(f, buf, sizeof buf);
            if (n < 0) {
                zip_fclose(f);
                throw damaged(path_, name);
            }
            if (n == 0)
                break;
            out.append(buf, qsizetype(n));
        }
        zip_fclose(f);
        return out;
    }

    static QString resolve(const QString& base, const QString& target)
    {
        QString p = target.startsWith(u'/') ? target.mid(1) : base + target;
        QStringList parts;
        for (const QString& s : p.split(u'/')) {
            if (s == QLatin1String(".."))
                parts.isEmpty() ? void() : parts.removeLast();
            else if (!s.isEmpty() && s != QLatin1String("."))
                parts << s;
        }
        return parts.join(u'/');
    }

    // Id -> part path; also "#kind" -> part path for the first relationship of
    // each kind (officeDocument, sharedStrings, styles).
    QHash<QString, QString> relationships(const QString& relsName, const QString& base, bool optional) const
    {
        QHash<QString, QString> out;
        if (!has(relsName)) {
            if (optional)
                return out;
            throw damaged(path_, QStringLiteral("%1 is missing").arg(relsName));
        }
        QXmlStreamReader x(entry(relsName));
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("Relationship")) {
                const QString id = x.attributes().value(QStringLiteral("Id")).toString();
                const QString type = x.attributes().value(QStringLiteral("Type")).toString();
                const QString target = resolve(base, x.attributes().value(QStringLiteral("Target")).toString());
                out.insert(id, target);
                const QString kind = QLatin1Char('#') + type.mid(type.lastIndexOf(u'/') + 1);
                if (!out.contains(kind))
                    out.insert(kind, target);
            }
        }
        if (x.hasError())
            throw damaged(path_, x.errorString());
        return out;
    }

    static QString unescape(QString s)
    {
        // Characters XML cannot carry are written as _xHHHH_.
        if (!s.contains(QLatin1String("_x")))
            return s;
        static const QRegularExpression re(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
        QString out;
        qsizetype last = 0;
        auto it = re.globalMatch(s);
        while (it.hasNext()) {
            const auto m = it.next();
            out += QStringView(s).mid(last, m.capturedStart() - last);
            out += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
            last = m.capturedEnd();
        }
        out += QStringView(s).mid(last);
        return out;
    }

    // The text of an <si> or <is> element: its <t>, or the <t> of its runs,
    // leaving out phonetic runs.
    static QString richText(QXmlStreamReader& x)
    {
        QString text;
        const QString outer = x.name().toString();
        int phonetic = 0;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                if (x.name() == QLatin1String("rPh"))
                    ++phonetic;
                else if (x.name() == QLatin1String("t") && phonetic == 0)
                    text += x.readElementText();
            } else if (x.isEndElement()) {
                if (x.name() == QLatin1String("rPh"))
                    --phonetic;
                else if (x.name() == outer)
                    break;
            }
        }
        return unescape(text);
    }

    void readSharedStrings(const QString& name)
    {
        if (!has(name))
            return;
        QXmlStreamReader x(entry(name));
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si"))
                strings_.append(richText(x));
        }
        if (x.hasError())
            throw damaged(path_, x.errorString());
    }

    static bool isDateCode(QString code)
    {
        // Leave out quoted text, escaped characters and [...] parts (colours,
        // locales, conditions), then look for day, month, year or time letters.
        QString plain;
        bool quoted = false;
        int bracket = 0;
        for (qsizetype i = 0; i < code.size(); ++i) {
            const QChar c = code[i];
            if (quoted) {
                if (c == u'"')
                    quoted = false;
                continue;
            }
            if (c == u'"') {
                quoted = true;
                continue;
            }
            if (c == u'\\' || c == u'_' || c == u'*') {
                ++i;
                continue;
            }
            if (c == u'[') {
                ++bracket;
                continue;
            }
            if (c == u']') {
                --bracket;
                continue;
            }
            if (bracket == 0)
                plain += c.toLower();
        }
        if (plain.contains(QLatin1String("general")))
            return false;
        for (const QChar c : plain)
            if (c == u'd' || c == u'm' || c == u'y' || c == u'h' || c == u's')
                return true;
        return false;
    }

    void readStyles(const QString& name)
    {
        if (!has(name))
            return;
        QHash<int, QString> codes;
        QXmlStreamReader x(entry(name));
        bool inCellXfs = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                if (x.name() == QLatin1String("numFmt"))
                    codes.insert(x.attributes().value(QStringLiteral("numFmtId")).toInt(),
                                 x.attributes().value(QStringLiteral("formatCode")).toString());
                else if (x.name() == QLatin1String("cellXfs"))
                    inCellXfs = true;
                else if (x.name() == QLatin1String("xf") && inCellXfs) {
                    const int id = x.attributes().value(QStringLiteral("numFmtId")).toInt();
                    bool date = (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47)
                                || (id >= 50 && id <= 58);
                    if (codes.contains(id))
                        date = isDateCode(codes.value(id));
                    dateStyles_.append(date);
                }
            } else if (x.isEndElement() && x.name() == QLatin1String("cellXfs")) {
                inCellXfs = false;
            }
        }
        if (x.hasError())
            throw damaged(path_, x.errorString());
    }

    static bool parseRef(QStringView ref, int* row, int* col)
    {
        int c = 0;
        qsizetype i = 0;
        while (i < ref.size() && ref[i].isLetter()) {
            c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
            ++i;
            if (c > 16384)
                return false;
        }
        if (i == 0 || i == ref.size())
            return false;
        bool ok = false;
        const int r = ref.mid(i).toInt(&ok);
        if (!ok || r < 1 || r > 1048576)
            return false;
        *row = r - 1;
        *col = c - 1;
        return true;
    }

    Sheet readSheet(const QString& name)
    {
        Sheet s;
        QXmlStreamReader x(entry(name));
        int rowIndex = -1;
        int colIndex = -1;
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement())
                continue;
            if (x.name() == QLatin1String("row")) {
                const QStringView r = x.attributes().value(QStringLiteral("r"));
                bool ok = false;
                const int n = r.toInt(&ok);
                rowIndex = ok && n >= 1 ? n - 1 : rowIndex + 1;
                colIndex = -1;
                continue;
            }
            if (x.name() != QLatin1String("c"))
                continue;
            const QXmlStreamAttributes a = x.attributes();
            int row = rowIndex < 0 ? 0 : rowIndex;
            int col = colIndex + 1;
            const QStringView ref = a.value(QStringLiteral("r"));
            if (!ref.isEmpty() && !parseRef(ref, &row, &col))
                throw damaged(path_, QStringLiteral("bad cell reference %1").arg(ref.toString()));
            colIndex = col;
            const QString type = a.value(QStringLiteral("t")).toString();
            const int style = a.value(QStringLiteral("s")).toInt();

            bool hasFormula = false;
            bool hasValue = false;
            QString value;
            QString inlineText;
            while (!x.atEnd()) {
                x.readNext();
                if (x.isStartElement()) {
                    if (x.name() == QLatin1String("f")) {
                        hasFormula = true;
                        x.skipCurrentElement();
                    } else if (x.name() == QLatin1String("v")) {
                        value = x.readElementText();
                        hasValue = true;
                    } else if (x.name() == QLatin1String("is")) {
                        inlineText = richText(x);
                        hasValue = true;
                    } else {
                        x.skipCurrentElement();
                    }
                } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
                    break;
                }
            }
            if (x.hasError())
                break;
            if (hasFormula && (!hasValue || (value.isEmpty() && type != QLatin1String("str"))))
                throw unreadableCell(path_, row, col, QStringLiteral("holds a formula without a calculated value (open and save the workbook in a spreadsheet program first)"));
            if (!hasValue)
                continue;
            QVariant v;
            if (type == QLatin1String("s")) {
                bool ok = false;
                const int k = value.trimmed().toInt(&ok);
                if (!ok || k < 0 || k >= strings_.size())
                    throw damaged(path_, QStringLiteral("cell %1 names a missing text").arg(cellName(row, col)));
                v = strings_[k];
            } else if (type == QLatin1String("inlineStr")) {
                v = inlineText;
            } else if (type == QLatin1String("str")) {
                v = unescape(value);
            } else if (type == QLatin1String("b")) {
                v = value.trimmed() == QLatin1String("1") || value.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
            } else if (type == QLatin1String("e")) {
                throw unreadableCell(path_, row, col, QStringLiteral("holds the error value %1").arg(value.trimmed()));
            } else if (type == QLatin1String("d")) {
                const QString t = value.trimmed();
                QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
                if (t.size() <= 10)
                    v = QDate::fromString(t, Qt::ISODate);
                else if (dt.isValid())
                    v = dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
                if (!v.isValid() || v.isNull())
                    throw unreadableCell(path_, row, col, QStringLiteral("holds a date that cannot be read"));
            } else {
                bool ok = false;
                const double d = value.trimmed().toDouble(&ok);
                if (!ok)
                    throw unreadableCell(path_, row, col, QStringLiteral("holds a number that cannot be read"));
                if (style >= 0 && style < dateStyles_.size() && dateStyles_[style] && d >= 0 && d < 2958466)
                    v = fromSerial(d, date1904_);
                else
                    v = d;
            }
            putCell(s, row, col, v);
        }
        if (x.hasError())
            throw damaged(path_, x.errorString());
        finish(s, path_);
        return s;
    }

    QString path_;
    std::unique_ptr<zip_t, ZipCloser> zip_;
    QStringList strings_;
    QList<bool> dateStyles_;
    bool date1904_ = false;
};

bool looksEncryptedOle(const QString& path)
{
    // An encrypted .xlsx is an OLE container holding EncryptionInfo and
    // EncryptedPackage streams instead of a workbook.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray all = f.readAll();
    const QString name = QStringLiteral("EncryptedPackage");
    const QByteArray utf16(reinterpret_cast<const char*>(name.utf16()), name.size() * 2);
    return all.contains(utf16);
}

} // namespace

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

QStringList columnNames(int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << columnName(i);
    return out;
}

QString cellText(const QVariant& cell)
{
    if (cell.typeId() == QMetaType::QTime)
        return cell.toTime().toString(QStringLiteral("HH:mm:ss"));
    return exportText(cell);
}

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
    const QByteArray head = f.read(8);
    f.close();
    static const QByteArray ole("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (head == ole) {
        if (looksEncryptedOle(path))
            throw encrypted(path);
        return readXls(path);
    }
    if (head.startsWith("PK\x03\x04"))
        return XlsxReader(path).read();
    throw Error(QStringLiteral("The file %1 is not an Excel workbook.").arg(fileOf(path)));
}

void importSheet(store::Database& db, const Sheet& sheet, const QString& table, const QString& schema)
{
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!ident.match(table).hasMatch() || !ident.match(schema).hasMatch())
        throw Error(QStringLiteral("\"%1\" cannot name an import table.").arg(table));
    if (sheet.columnCount <= 0)
        throw Error(QStringLiteral("The sheet is empty."));
    const QStringList cols = columnNames(sheet.columnCount);
    QStringList defs{QStringLiteral("rid INTEGER PRIMARY KEY")};
    QStringList quoted;
    for (const QString& c : cols) {
        defs << QStringLiteral("\"%1\" TEXT NOT NULL DEFAULT ''").arg(c);
        quoted << QStringLiteral("\"%1\"").arg(c);
    }
    const QString full = QStringLiteral("\"%1\".\"%2\"").arg(schema, table);
    store::Transaction tx(db, store::Transaction::LeavesChangeFlag);
    if (db.tableExists(table, schema))
        db.exec(QStringLiteral("DROP TABLE %1").arg(full));
    db.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(full, defs.join(QStringLiteral(", "))));
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(full, quoted.join(QStringLiteral(", ")),
                                    QStringList(cols.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    QSqlQuery q(db.handle());
    if (!q.prepare(insert))
        throw Error(QStringLiteral("The import table %1 cannot be filled: %2").arg(table, q.lastError().text()));
    for (const QVariantList& row : sheet.rows) {
        for (int c = 0; c < sheet.columnCount; ++c)
        {
            const QString t = cellText(c < row.size() ? row[c] : QVariant());
            q.bindValue(c, t.isNull() ? QStringLiteral("") : t);
        }
        if (!q.exec())
            throw Error(QStringLiteral("The import table %1 cannot be filled: %2").arg(table, q.lastError().text()));
    }
    tx.commit();
}

void writeWorkbook(const QString& path, const QStringList& fieldNames, const QList<QVariantList>& rows,
                   const QString& sheetName)
{
    if (rows.size() + 1 > 1048576)
        throw Error(QStringLiteral("A workbook holds at most 1,048,575 rows; %1 cannot be written.").arg(fileOf(path)));
    const QFileInfo target(path);
    const QString temp = makeTempBeside(path);
    QByteArray tmpdir = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options opt{};
    opt.constant_memory = LXW_TRUE;
    opt.tmpdir = tmpdir.data();
    const QByteArray tempName = QFile::encodeName(temp);
    lxw_workbook* wb = workbook_new_opt(tempName.constData(), &opt);
    if (!wb) {
        QFile::remove(temp);
        throw Error(QStringLiteral("The workbook %1 cannot be created.").arg(native(path)));
    }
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
                if (!day.isValid())
                    break;
                if (day.year() < 1900 || day.year() > 9999) {
                    writeText(r, c, exportText(v));
                    break;
                }
                lxw_datetime x{day.year(), day.month(), day.day(), time.hour(), time.minute(),
                               time.second() + time.msec() / 1000.0};
                check(worksheet_write_datetime(ws, lxw_row_t(r), lxw_col_t(c), &x,
                                               v.typeId() == QMetaType::QDate ? dateFmt : stampFmt),
                      r, c);
                break;
            }
            default:
                writeText(r, c, v.toString());
                break;
            }
        }
    }
    const lxw_error e = workbook_close(wb);
    if (e != LXW_NO_ERROR) {
        QFile::remove(temp);
        throw Error(QStringLiteral("The workbook %1 cannot be written: %2.").arg(native(path), QString::fromUtf8(lxw_strerror(e))));
    }
    if (std::rename(tempName.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        QFile::remove(temp);
        throw Error(QStringLiteral("The workbook %1 cannot be put in place.").arg(native(path)));
    }
}

} // namespace tv::platform
