// The .xlsx reader: the shared strings, the date styles and the first sheet
// read from the zip through the XML stream reader, held to the sheet's limits.
#include "platform/sheetreaders.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTime>
#include <QXmlStreamReader>

#include <zip.h>

#include <cmath>
#include <memory>

namespace tv::platform::sheetread {

namespace {

// Turns an .xlsx package into a sparse sheet. XlsxReader opens the zip in its constructor, then
// read() follows the relationship parts from the package root to the workbook and from there to
// the first sheet, the shared strings and the styles. The date system, the strings and the date
// styles must be loaded before readSheet runs, because a cell may hold just a number that points
// into them. Each part is loaded whole by entry() and then streamed through the XML reader.
// Damage, encryption and unreadable cells leave as exceptions, and this deleter then discards the
// archive handle, which has nothing to write back.
struct ZipCloser {
    void operator()(zip_t* z) const
    {
        if (z)
            zip_discard(z);
    }
};

// Made for one read of one file: what read() collects from the workbook, shared strings and styles
// parts is kept in the members, and readSheet looks it up cell by cell.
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

    SparseSheet read()
    {
        QString workbook = QStringLiteral("xl/workbook.xml");
        const QHash<QString, QString> rootRels = relationships(QStringLiteral("_rels/.rels"), QString(), true);
        if (rootRels.contains(QStringLiteral("#officeDocument")))
            workbook = rootRels.value(QStringLiteral("#officeDocument"));
        if (!has(workbook))
            throw Error(QStringLiteral("The file %1 is not an Excel workbook.").arg(fileOf(path_)));
        // base keeps its trailing slash, since resolve() simply puts it before a target. For
        // xl/workbook.xml it is "xl/" and relsName becomes xl/_rels/workbook.xml.rels; a workbook
        // at the package root has an empty base.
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
                    // XML booleans come as 1 or true. Without the attribute the value is empty and
                    // the 1900 date system applies.
                    date1904_ = v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
                } else if (x.name() == QLatin1String("sheet") && sheetRid.isEmpty()) {
                    // The prefix bound to the relationship namespace is free to vary, so the id is
                    // matched by its local name and by having a namespace at all. The literal r:id
                    // is tried only when that finds nothing. Once sheetRid is filled, later sheets
                    // are passed over.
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

        // The hash gives the two parts in no fixed order, which does no harm because neither needs
        // the other. Both must be done before readSheet.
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
        // Looks names up without regard to case, as entry() does, so a part found here is also
        // found there.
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
        // Tested before the part is opened, so a protected workbook gets its own message and is
        // not reported as damaged.
        if (st.encryption_method != ZIP_EM_NONE)
            throw encrypted(path_);
        zip_file_t* f = zip_fopen_index(zip_.get(), zip_uint64_t(i), 0);
        if (!f)
            throw damaged(path_, name);
        // Collects the part in chunks of up to 64 KiB. A result of 0 is the end of the part and a
        // negative one a read error, which must not pass for the end, or a cut-off part would go
        // on to the XML reader.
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

    // Turns a relationship target into a path from the package root without a leading slash, the
    // form in which zip entries are named. With base "xl/", worksheets/sheet1.xml gives
    // xl/worksheets/sheet1.xml, /xl/styles.xml gives xl/styles.xml and ../custom/a.xml gives
    // custom/a.xml. A ".." at the root has nothing to remove and is dropped.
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
        // A missing part is an empty map when optional, and the caller falls back on its default
        // name. The workbook's own relationships are not optional, as the sheet is found through
        // them.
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
                // Only the last segment of the type counts, so the transitional and the strict
                // form of the format, whose type addresses differ before it, give the same kind.
                // The # keeps kinds apart from ids, because an XML id cannot begin with it.
                const QString kind = QLatin1Char('#') + type.mid(type.lastIndexOf(u'/') + 1);
                if (!out.contains(kind))
                    out.insert(kind, target);
            }
        }
        if (x.hasError())
            throw damaged(path_, x.errorString());
        return out;
    }

    // Gives _x000D_ back as a carriage return. A literal _x000D_ is stored as _x005F_x000D_: the
    // match takes _x005F_ and yields an underscore, and the remaining x000D_ has lost its leading
    // underscore, so it is copied as it stands.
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
            // last is the end of the previous match, so this copies the plain text between two
            // escapes. The text after the final one is added behind the loop.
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
        // The reader must stand on the start tag of the element, and it is left on the matching
        // end tag, where the caller's loop goes on. The name is copied because x.name() changes
        // with each step.
        const QString outer = x.name().toString();
        int phonetic = 0;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                // Phonetic runs carry the reading of the text beside it in a <t> of their own. The
                // counter keeps that <t> out, or the reading would be joined to the cell's text.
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
        // A workbook without shared texts may lack this part. The list then stays empty, and a
        // cell that still points into it is refused in readSheet.
        if (!has(name))
            return;
        QXmlStreamReader x(entry(name));
        while (!x.atEnd()) {
            x.readNext();
            // Cells name a text by its position, so each <si> must add exactly one string, an
            // empty one too. Leaving one out would shift all the texts after it.
            if (x.isStartElement() && x.name() == QLatin1String("si"))
                strings_.append(richText(x));
        }
        if (x.hasError())
            throw damaged(path_, x.errorString());
    }

    // Tells a date or time format from a number format by its letters. [Red]#,##0.00" days"
    // shrinks to #,##0.00 and is a number, although both the colour and the quoted word hold a d.
    // [$-409]dd/mm/yyyy shrinks to dd/mm/yyyy and is a date.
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
            // After each of these three signs the next character is literal, a width to leave
            // blank or a filler, and never a date letter, so both are passed over.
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
        // General is the plain number format, so it decides before the letters are looked at.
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
        // <xf> also occurs in cellStyleXfs, which cells do not point into. Counting those entries
        // would shift each style number, so only the ones inside cellXfs are taken.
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
                    // Built-in formats may be used by id alone, with no code in the part, so their
                    // dates are told by id. A code given in the part has the last word: id 14
                    // alone is a date, but id 14 declared as 0.00 is a number.
                    bool date = (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47)
                                || (id >= 50 && id <= 58);
                    if (codes.contains(id))
                        date = isDateCode(codes.value(id));
                    // One entry for each xf, date or not, because the s attribute of a cell is the
                    // position in this list.
                    dateStyles_.append(date);
                }
            } else if (x.isEndElement() && x.name() == QLatin1String("cellXfs")) {
                inCellXfs = false;
            }
        }
        if (x.hasError())
            throw damaged(path_, x.errorString());
    }

    // Splits a reference such as AB12 into zero-based indexes. The letters count in base 26
    // without a zero: A gives 1, then B gives 1 * 26 + 2 = 28, so the column is 27 and the row 11.
    // row and col are written only on success.
    static bool parseRef(QStringView ref, int* row, int* col)
    {
        int c = 0;
        qsizetype i = 0;
        while (i < ref.size() && ref[i].isLetter()) {
            c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
            ++i;
            // Checked at each letter and not after the loop, so a long run of letters is refused
            // before c can overflow.
            if (c > 16384)
                return false;
        }
        // Letters and digits are both needed: "AB" and "12" are refused.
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

    // The outer loop looks for rows and cells, and the inner one reads a cell's children up to its
    // end tag, both moving the same reader. Row and cell references are optional in the format, so
    // rowIndex and colIndex remember the last position and supply the next one.
    SparseSheet readSheet(const QString& name)
    {
        SparseSheet s;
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
                // A row without a usable number follows the one before it: after r="5", index 4,
                // it gets index 5. Checking the limit here for each row bounds this counting as
                // well.
                rowIndex = ok && n >= 1 ? n - 1 : rowIndex + 1;
                if (rowIndex >= kMaxSheetRows)
                    throw damaged(path_, QStringLiteral("row %1 is past the last row a sheet can have").arg(rowIndex + 1));
                // One before the first column, so a first cell without a reference lands in column
                // 0.
                colIndex = -1;
                continue;
            }
            if (x.name() != QLatin1String("c"))
                continue;
            const QXmlStreamAttributes a = x.attributes();
            // These defaults hold when the cell has no reference. A reference replaces both row
            // and column, and the next cell without one continues to its right: after C5 comes
            // column index 3.
            int row = rowIndex < 0 ? 0 : rowIndex;
            int col = colIndex + 1;
            const QStringView ref = a.value(QStringLiteral("r"));
            if (!ref.isEmpty() && !parseRef(ref, &row, &col))
                throw damaged(path_, QStringLiteral("bad cell reference %1").arg(ref.toString()));
            colIndex = col;
            const QString type = a.value(QStringLiteral("t")).toString();
            // A missing attribute reads as 0, which is also the format's default, the first entry
            // in dateStyles_.
            const int style = a.value(QStringLiteral("s")).toInt();

            bool hasFormula = false;
            // Kept apart from value, because an empty <v> and no <v> at all are judged differently
            // below.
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
                        // Skipped with all its content, so that nothing nested in an unknown child
                        // is taken for the cell's value.
                        x.skipCurrentElement();
                    }
                } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
                    break;
                }
            }
            // Leaves the outer loop for the error check behind it, so a cell that was cut off is
            // reported as damage and not judged by the half that was read.
            if (x.hasError())
                break;
            // A formula may rightly yield an empty text, stored with type str and an empty <v>,
            // and that passes. For the other types an empty value means that no result was saved.
            if (hasFormula && (!hasValue || (value.isEmpty() && type != QLatin1String("str"))))
                throw unreadableCell(path_, row, col, QStringLiteral("holds a formula without a calculated value (open and save the workbook in a spreadsheet program first)"));
            // A cell that has only a style is no value and must not widen the sheet.
            if (!hasValue)
                continue;
            QVariant v;
            if (type == QLatin1String("s")) {
                bool ok = false;
                const int k = value.trimmed().toInt(&ok);
                // The list comes from another part, so the index is checked against it before use.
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
                // Ten characters hold a date alone, as in 2024-03-05, and anything longer carries
                // a time. A time of midnight is dropped, so 2024-03-05T00:00:00 becomes a plain
                // QDate.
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
                // Dates are stored as plain numbers, and only the style tells them apart: 45356
                // goes to fromSerial under a date style and stays 45356 under any other. An
                // unknown style, a negative number or one at or above the limit also stays a
                // number.
                if (style >= 0 && style < dateStyles_.size() && dateStyles_[style] && d >= 0 && d < 2958466)
                    v = fromSerial(d, date1904_);
                else
                    v = d;
            }
            putCell(s, row, col, v, path_);
        }
        // Reached at the end of the part and after the break above, so malformed or cut-short XML
        // never yields a partial sheet.
        if (x.hasError())
            throw damaged(path_, x.errorString());
        return s;
    }

    QString path_;
    std::unique_ptr<zip_t, ZipCloser> zip_;
    QStringList strings_;
    QList<bool> dateStyles_;
    bool date1904_ = false;
};

} // namespace

// The temporary reader lives until the statement ends, so the archive is closed by the time the
// caller has the sheet.
SparseSheet readXlsx(const QString& path) { return XlsxReader(path).read(); }

} // namespace tv::platform::sheetread
