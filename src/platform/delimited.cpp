/*
 * Reads delimited text into fields, writes fields and typed values out as such text, and appends
 * such text to a database table. forEachDelimited is the one parser: parseDelimited collects its
 * records, while appendDelimited checks and inserts them as they arrive. Both file readers go
 * through readTextFile first, which turns the bytes into text or refuses them. Errors from the
 * parser know only a line, so the callers that have the path add it. The two writers build the
 * whole text in memory through appendField and hand it to writeFileWhole once.
 */
#include "platform/delimited.h"

#include "platform/files.h"
#include "store/bulkinsert.h"
#include "store/database.h"
#include "store/error.h"
#include "store/messagetext.h"
#include "store/numberrange.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cmath>

namespace tv::platform {

namespace {
QString native(const QString& p) { return QDir::toNativeSeparators(p); }

// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
QString decode1252(const QByteArray& b)
{
    // Entry 0 is for byte 0x80 and entry 31 for byte 0x9F. Some entries repeat the byte's own
    // value, such as 0x0081, so no byte is refused and this decoding cannot fail.
    static const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString s(b.size(), Qt::Uninitialized);
    QChar* out = s.data();
    for (qsizetype i = 0; i < b.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(b[i]);
        out[i] = (c >= 0x80 && c < 0xA0) ? QChar(high[c - 0x80]) : QChar(c);
    }
    return s;
}
} // namespace

QString notTextReason(QByteArrayView bytes)
{
    // Tested before the NUL check, because plain Latin letters in UTF-16 hold NUL bytes and would
    // get the less helpful reason.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return QStringLiteral("it is UTF-16 text, which Tillvane does not read");
    if (bytes.contains('\0'))
        return QStringLiteral("it holds NUL bytes, as a program's own files do");
    // Text holds tabs and line ends, hardly any other control character.
    const QByteArrayView head = bytes.first(std::min<qsizetype>(bytes.size(), 1 << 16));
    qsizetype control = 0;
    for (const char ch : head) {
        const auto c = static_cast<unsigned char>(ch);
        control += c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != 0x1A;
    }
    // More than one in a hundred is too many: a head of 200 bytes passes with 2 and is refused
    // with 3. An empty file gives 0 > 0 and passes.
    if (control * 100 > head.size())
        return QStringLiteral("it holds control characters, as a program's own files do");
    return QString();
}

QList<QStringList> parseDelimited(QStringView text, QChar delimiter, QList<int>* recordLines)
{
    QList<QStringList> rows;
    rows.reserve(text.count(u'\n') + 1);
    forEachDelimited(text, delimiter, [&](const QStringList& row, int line) {
        rows.append(row);
        if (recordLines)
            recordLines->append(line);
    });
    return rows;
}

// Walks the text once and calls take at the end of each record. Records before an unclosed
// quotation mark have already been handed over when the error is thrown, so a caller that needs
// all or nothing must undo them, as appendDelimited does through its transaction.
void forEachDelimited(QStringView text, QChar delimiter, const std::function<void(const QStringList&, int)>& take)
{
    QStringList row;
    // One buffer gathers every field; each field keeps a copy of its own
    // size, so the buffer is never reallocated once it has grown.
    QString field;
    qsizetype width = 0; // fields in the row before, to reserve the next
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Tells an empty line from a record whose fields are empty. A line holding only "" is one
    // empty field and a line holding only a delimiter is two, though field is empty in both cases.
    bool lineHasContent = false;
    int line = 1;        // the text's line at i
    int recordLine = 1;  // the line the record in hand began on
    auto takeField = [&]() {
        row.append(field.isEmpty() ? QString() : QString(field.constData(), field.size()));
        field.resize(0);
    };
    // No delimiter follows a record's last field, so it is taken here. With a comma as delimiter,
    // "a," gives two fields, the second one empty.
    auto endRow = [&]() {
        if (lineHasContent) {
            takeField();
            width = row.size();
            take(row, recordLine);
        }
        row = QStringList();
        row.reserve(width);
        field.resize(0);
        lineHasContent = false;
    };
    const QChar* p = text.data();
    while (i < n) {
        const QChar c = p[i];
        if (c == u'"' && field.isEmpty()) {
            // A quoted field (the quote opens it only at the field's start).
            lineHasContent = true;
            ++i;
            qsizetype start = i;
            for (;;) {
                if (i >= n) {
                    // Taking the rest of the text as one field would swallow
                    // every later record without a word.
                    const qsizetype opened = start - 1;
                    const qsizetype line = 1 + QStringView(p, opened).count(u'\n')
                        + (QStringView(p, opened).count(u'\r') - QStringView(p, opened).count(u"\r\n"));
                    throw Error(QStringLiteral("The quotation mark that opens a field on line %1 is never closed, so the "
                                               "records from there on cannot be told apart.")
                                    .arg(line));
                }
                // Counts a CR LF pair once, at its CR.
                if (p[i] == u'\r' || (p[i] == u'\n' && (i == 0 || p[i - 1] != u'\r')))
                    ++line;
                if (p[i] == u'"') {
                    field.append(QStringView(p + start, i - start));
                    // A doubled quote ends one piece and starts the next behind it: for "a""b" the
                    // buffer gets a, then one quote, then b.
                    if (i + 1 < n && p[i + 1] == u'"') {
                        field.append(u'"');
                        i += 2;
                        start = i;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            // Anything after the closing quote up to the delimiter is kept as typed.
            const qsizetype s2 = i;
            // Stops in front of the delimiter or line end, which the next turn of the outer loop
            // handles: "ab"cd gives abcd.
            while (i < n && p[i] != delimiter && p[i] != u'\n' && p[i] != u'\r')
                ++i;
            field.append(QStringView(p + s2, i - s2));
            continue;
        }
        if (c == delimiter) {
            lineHasContent = true;
            takeField();
            ++i;
            continue;
        }
        if (c == u'\r' || c == u'\n') {
            // Comes before the line counters move, since take must get the line on which the
            // record began.
            endRow();
            if (c == u'\r' && i + 1 < n && p[i + 1] == u'\n')
                ++i;
            ++i;
            recordLine = ++line;
            continue;
        }
        // An unquoted run up to the next delimiter or line end.
        const qsizetype start = i;
        // Quotes are not looked at in this run, so the one in 5"x stays an ordinary character.
        while (i < n && p[i] != delimiter && p[i] != u'\n' && p[i] != u'\r')
            ++i;
        field.append(QStringView(p + start, i - start));
        lineHasContent = true;
    }
    // Delivers a last record that has no line end. After a final line end the flag is false and
    // nothing more is handed over.
    endRow();
}

QString readTextFile(const QString& path)
{
    QFile f(path);
    // A folder fails this test too and gets the same message as a missing file.
    if (!QFileInfo(path).isFile())
        throw Error(QStringLiteral("The file %1 cannot be found.").arg(native(path)));
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("The file %1 cannot be read: %2").arg(native(path), f.errorString()));
    QByteArray bytes = f.readAll();
    if (const QString why = notTextReason(bytes); !why.isEmpty())
        throw Error(fileLineMessage(QFileInfo(path).fileName(), 0, QStringLiteral("it is not a text file (%1).").arg(why),
                                    QStringLiteral("Save it as comma-delimited text (CSV, UTF-8 or Windows), then try again.")),
                    native(path));
    // Removed before either decoding. In the Windows-1252 fallback these bytes would become three
    // characters ahead of the first field, and a quote there would no longer open it.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode converts only when its result is turned into a QString, so the type must be spelled
    // out here: with auto, hasError would be asked before a byte was decoded.
    QString text = utf8.decode(bytes);
    // One bad sequence sends the whole file through Windows-1252, so the two encodings are never
    // mixed in one text.
    if (utf8.hasError())
        text = decode1252(bytes);
    return text;
}

QList<QStringList> readDelimited(const QString& path, QChar delimiter, QList<int>* recordLines)
{
    // Outside the try because its errors already name the file; only the parser's need the path
    // added.
    const QString text = readTextFile(path);
    try {
        return parseDelimited(text, delimiter, recordLines);
    } catch (const Error& e) {
        throw Error(QStringLiteral("The file %1 cannot be read: %2").arg(native(path), e.text()));
    }
}

namespace {
// One field, quoted to RFC 4180 when it must be (or when asked), quotes doubled.
void appendField(QString& out, const QString& f, QChar delimiter, bool forceQuotes)
{
    if (forceQuotes || f.contains(delimiter) || f.contains(u'"') || f.contains(u'\n') || f.contains(u'\r')) {
        out += u'"';
        // replace changes the string in place, so it works on a copy of the field.
        out += QString(f).replace(QStringLiteral("\""), QStringLiteral("\"\""));
        out += u'"';
    } else {
        out += f;
    }
}
} // namespace

// A row with no fields comes out as a bare line end, which the parser reads back as no record.
QString formatDelimited(const QList<QStringList>& rows, const DelimitedOptions& opt)
{
    QString out;
    const QString eol = opt.crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    for (const QStringList& row : rows) {
        for (qsizetype k = 0; k < row.size(); ++k) {
            if (k)
                out += opt.delimiter;
            // A lone empty field is quoted so the line does not read as blank.
            appendField(out, row[k], opt.delimiter, opt.quoteAllText || (k == 0 && row.size() == 1 && row[k].isEmpty()));
        }
        out += eol;
    }
    return out;
}

void writeDelimited(const QString& path, const QList<QStringList>& rows, const DelimitedOptions& opt)
{
    writeFileWhole(path, formatDelimited(rows, opt).toUtf8());
}

QString exportText(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // Infinity and NaN have no plain numeral, so they are left empty like a null.
        if (!std::isfinite(d))
            return QString();
        // The 'f' form keeps exponents out: 1e21 is written as 1 followed by 21 zeros, and 0.1
        // stays 0.1.
        QString s = QString::number(d, 'f', QLocale::FloatingPointShortest);
        if (s == QLatin1String("-0"))
            s = QStringLiteral("0");
        return s;
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return v.toString();
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    default:
        return v.toString();
    }
}

void writeTable(const QString& path, const QStringList& fieldNames, const QList<QVariantList>& rows,
                const DelimitedOptions& opt)
{
    // Numbers are never quoted, even when every text field is.
    QString out;
    const QString eol = opt.crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    auto put = [&](const QString& f, bool isText) { appendField(out, f, opt.delimiter, isText && opt.quoteAllText); };
    for (qsizetype k = 0; k < fieldNames.size(); ++k) {
        if (k)
            out += opt.delimiter;
        put(fieldNames[k], true);
    }
    out += eol;
    for (const QVariantList& row : rows) {
        for (qsizetype k = 0; k < row.size(); ++k) {
            if (k)
                out += opt.delimiter;
            const QVariant& v = row[k];
            const int t = v.typeId();
            const bool isText = t == QMetaType::QString || t == QMetaType::QByteArray || t == QMetaType::QChar;
            // With quoteAllText on, an empty string is written as two quotes and a null as
            // nothing, so the two can be told apart.
            put(exportText(v), isText && !v.isNull());
        }
        out += eol;
    }
    writeFileWhole(path, out.toUtf8());
}

namespace {
bool isWholeNumber(const store::Column& c)
{
    return c.type == store::ColType::I || (c.type == store::ColType::N && c.decimals == 0);
}
} // namespace

QVariant fieldValue(const store::Column& c, const QString& text, bool* ok)
{
    *ok = true;
    // Used for the kinds that are parsed; character and memo columns return text with its spaces
    // as typed.
    const QString t = text.trimmed();
    using store::ColType;
    switch (c.type) {
    case ColType::C:
    case ColType::M:
        return text;
    case ColType::N:
    case ColType::B:
    case ColType::I: {
        if (t.isEmpty())
            return 0;
        const std::optional<double> d = store::readNumber(t);
        // A whole-number column would round "2.6" to 3, and one out of range
        // would wrap or overflow: refused, not changed.
        if (!d || (isWholeNumber(c) && *d != std::trunc(*d)) || !store::rangeOf(c).contains(*d)) {
            *ok = false;
            return QVariant();
        }
        return *d;
    }
    case ColType::L: {
        const QString u = t.toUpper();
        if (u.isEmpty() || u == QLatin1String("F") || u == QLatin1String(".F.") || u == QLatin1String("N")
            || u == QLatin1String("FALSE") || u == QLatin1String("0"))
            return false;
        if (u == QLatin1String("T") || u == QLatin1String(".T.") || u == QLatin1String("Y") || u == QLatin1String("TRUE")
            || u == QLatin1String("1"))
            return true;
        *ok = false;
        return QVariant();
    }
    case ColType::D: {
        // An empty date gives a null value with ok still true, so callers must judge failure by ok
        // and not by the value.
        if (t.isEmpty())
            return QVariant();
        // Day first wins: 3/4/2024 is 3 April. The ISO form 2024-04-03 and the eight digits
        // 20240403 are tried only when that fails.
        QDate d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
        if (!d.isValid())
            d = QDate::fromString(t, Qt::ISODate);
        if (!d.isValid() && t.size() == 8)
            d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
        if (!d.isValid()) {
            *ok = false;
            return QVariant();
        }
        return d;
    }
    }
    return text;
}

// The file is read and decoded before the transaction opens, so an unreadable one never touches
// the database. No heading line is skipped: a first line of column names is checked and added like
// any other record.
int appendDelimited(store::Database& db, const store::TableDef& def, const QString& path, QChar delimiter,
                    const QString& schema)
{
    const QString text = readTextFile(path);
    QList<store::Column> cols;
    QStringList names;
    // rid is left out of both lists, so field k of a record, cols[k] and names[k] stay in step.
    for (const store::Column& c : def.columns)
        if (c.name.compare(QLatin1String("rid"), Qt::CaseInsensitive) != 0) {
            cols << c;
            names << c.name;
        }
    const QString file = QFileInfo(path).fileName();
    // Each record is checked and added as it is read, so a file is never
    // held as a list of records; one that fails leaves nothing added, as the
    // transaction rolls back.
    store::Transaction tx(db);
    store::BulkInsert bulk(db, def, names, schema);
    int added = 0;
    // Tells whose error is caught below. take sets it on entry and clears it at its end, so it
    // stays true when take throws, and those messages already name line and file. The parser
    // throws between records, while it is false.
    bool inRecord = false;
    auto take = [&](const QStringList& rec, int line) {
        inRecord = true;
        // A record is one line: a quoted field that runs on past its line
        // end has taken in the line after it.
        for (qsizetype k = 0; k < rec.size(); ++k)
            if (rec[k].contains(u'\n') || rec[k].contains(u'\r'))
                throw Error(QStringLiteral("Line %1 of %2: the quotation mark that opens field %3 is not closed on that line, "
                                           "so the field takes in the line after it. Close the quotation mark on line %1. "
                                           "Nothing was added.")
                                .arg(line)
                                .arg(file)
                                .arg(k + 1));
        // A field too few or too many shifts or drops values without a sign.
        if (rec.size() != cols.size())
            throw Error(QStringLiteral("Line %1 of %2 has %3 where %4 are needed (%5). Nothing was added.")
                            .arg(line)
                            .arg(file)
                            .arg(rec.size() == 1 ? QStringLiteral("1 field") : QStringLiteral("%1 fields").arg(rec.size()))
                            .arg(cols.size())
                            .arg(names.join(QStringLiteral(", "))));
        QVariantList values;
        values.reserve(cols.size());
        for (qsizetype k = 0; k < cols.size(); ++k) {
            const store::Column& c = cols[k];
            bool ok = true;
            const QVariant v = fieldValue(c, rec[k], &ok);
            if (!ok) {
                // Read again only to choose the message. In a whole-number column, text that is no
                // number is "not a number" and 2.6 is "not a whole number"; a number out of range
                // gets the range message, even if it also has a fraction.
                const std::optional<double> number = store::readNumber(rec[k]);
                const bool isNumber = c.type == store::ColType::N || c.type == store::ColType::B || c.type == store::ColType::I;
                const char* kind = c.type == store::ColType::D   ? "a date (day/month/year)"
                                   : c.type == store::ColType::L ? "a yes/no value"
                                   : number && isWholeNumber(c)  ? "a whole number"
                                                                 : "a number";
                const QString why = isNumber && number && !store::rangeOf(c).contains(*number)
                    ? QStringLiteral("is outside the range of this field: it takes %1.").arg(store::rangeOf(c).text())
                    : QStringLiteral("is not %1.").arg(QLatin1String(kind));
                throw Error(QStringLiteral("Line %1 of %2: %3 in field %4 (%5) %6 Nothing was added.")
                                .arg(line)
                                .arg(file, quoteField(rec[k]))
                                .arg(k + 1)
                                .arg(c.name, why));
            }
            values << v;
        }
        bulk.add(values);
        ++added;
        inRecord = false;
    };
    try {
        forEachDelimited(text, delimiter, take);
    } catch (const Error& e) {
        if (inRecord)
            throw;
        throw Error(QStringLiteral("The file %1 cannot be read: %2").arg(native(path), e.text()), e.details());
    }
    // Reached only when the last record has passed; an error leaves the function before this and
    // the rows go with the rollback.
    tx.commit();
    return added;
}

} // namespace tv::platform
