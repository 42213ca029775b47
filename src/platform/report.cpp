/*
 * Formats numbers, dates and table cells by small patterns, and lays a report out on the pages of
 * a paint device. renderReport sets the page, then lets a Renderer measure the columns, turn rows,
 * group headers, totals and sections into a list of blocks, spread these over pages, and finally
 * draw them. All heights are settled before anything is drawn, which is how the page total can
 * appear on page one. The measuring and the drawing code must therefore agree on each height and
 * font. Cells and totals go through the same formatting functions when measured and when drawn.
 */
#include "platform/report.h"

#include "platform/delimited.h"
#include "store/error.h"
#include "store/numbers.h"

#include <algorithm>

#include <QDate>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>

#include <cmath>

namespace tv::platform {

// ------------------------------------------------------------ formats

QString formatMoney(double value, int decimals)
{
    // Builds the pattern from the count: 2 gives "(#,##0.00)", under which -1234.5 prints as
    // (1,234.50). Zero or less gives no decimals.
    return formatNumber(value, decimals > 0 ? QStringLiteral("(#,##0.") + QString(decimals, u'0') + u')' : QStringLiteral("(#,##0)"));
}

namespace {

// A number pattern split into what stands before and after its digits, and
// the digits' own part ("#,##0.00"); no body when the pattern has no digits.
struct Pattern {
    bool brackets = false;
    bool hasBody = false;
    QString prefix, body, suffix;
    int decimals = 0;
};

// Strips an outer pair of brackets, then takes all from the first to the last digit sign as the
// body. "(R #,##0.00 kg)" gives brackets, prefix "R ", body "#,##0.00", suffix " kg" and 2
// decimals.
Pattern patternOf(const QString& pattern)
{
    Pattern out;
    QString p = pattern;
    if (p.startsWith(u'(') && p.endsWith(u')')) {
        out.brackets = true;
        p = p.mid(1, p.size() - 2);
    }
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < p.size(); ++i)
        if (p[i] == u'#' || p[i] == u'0' || p[i] == u',' || p[i] == u'.') {
            if (first < 0)
                first = i;
            last = i;
        }
    // A pattern without digit signs is plain text, kept whole as the prefix.
    if (first < 0) {
        out.prefix = p;
        return out;
    }
    out.hasBody = true;
    out.prefix = p.left(first);
    out.suffix = p.mid(last + 1);
    out.body = p.mid(first, last - first + 1);
    const qsizetype dot = out.body.indexOf(u'.');
    out.decimals = dot < 0 ? 0 : int(out.body.size() - dot - 1);
    return out;
}

} // namespace

// Gives the value as the column shows it, so that totals add up to the printed figures. Three rows
// of 0.333 under "0.00" print 0.33 each and total 0.99, where the raw values would give 1.00.
double printedValue(const ReportColumn& column, double value)
{
    if (column.format.isEmpty() || column.isDate)
        return value;
    const Pattern pt = patternOf(column.format);
    return pt.hasBody ? roundTo(value, pt.decimals) : value;
}

QString formatNumber(double value, const QString& pattern)
{
    const Pattern pt = patternOf(pattern);
    // Such a pattern prints its own text whatever the value is.
    if (!pt.hasBody)
        return pt.prefix;
    const bool brackets = pt.brackets;
    const QString& prefix = pt.prefix;
    const QString& suffix = pt.suffix;
    const QString& body = pt.body;
    const qsizetype dot = body.indexOf(u'.');
    const int decimals = pt.decimals;
    // A '#' after the point is a decimal shown only when it is not a trailing
    // zero, as spreadsheets read the pattern: a quantity typed with three
    // decimals shows them, a whole one shows none.
    const int kept = dot < 0 ? 0 : int(body.mid(dot + 1).count(u'0'));
    const bool thousands = body.contains(u',');
    const double r = roundTo(value, decimals);
    // The sign is read from the rounded value: where -0.004 rounds to zero at two decimals, it
    // prints as 0.00, without minus or brackets.
    const bool negative = r < 0;
    QString digits = QString::number(std::fabs(r), 'f', decimals);
    // With "0.###" all three decimals are written and the spare zeros cut off: 12.5 goes from
    // "12.500" to "12.5". Zeros demanded by a '0' in the pattern stay, as kept limits the loop.
    if (kept < decimals) {
        qsizetype cut = digits.size();
        const qsizetype point = digits.indexOf(u'.');
        while (cut > point + 1 + kept && digits[cut - 1] == u'0')
            --cut;
        // 12 under "0.###" has been cut to "12." by now and loses its point here.
        if (cut == point + 1)
            --cut; // no decimal left: no point either
        digits.truncate(cut);
    }
    if (thousands) {
        qsizetype intEnd = digits.indexOf(u'.');
        if (intEnd < 0)
            intEnd = digits.size();
        // Works from right to left, so an inserted comma does not shift the places still to come:
        // 1234567 becomes 1234,567 and then 1,234,567. Stopping above zero avoids a leading comma.
        for (qsizetype i = intEnd - 3; i > 0; i -= 3)
            digits.insert(i, u',');
    }
    QString s = prefix + digits + suffix;
    // Brackets replace the minus sign, and either one goes outside the prefix and suffix.
    if (negative)
        s = brackets ? QLatin1Char('(') + s + QLatin1Char(')') : QLatin1Char('-') + s;
    return s;
}

namespace {

// Tells by type only. Text that spells a number is not numeric here; formatCell and the totals try
// to parse such text themselves.
bool isNumeric(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

} // namespace

// Tries dates first, then yes/no values, then numbers, and falls back to plain text. The column's
// settings can turn text into a date or a number, so the order of these tests decides how a value
// reads.
QString formatCell(const ReportColumn& column, const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    const int t = value.typeId();
    if (t == QMetaType::QDate || t == QMetaType::QDateTime || column.isDate) {
        QDate d = t == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
        // Text in a date column is read from its first ten characters, so "2024-03-05T10:00"
        // becomes 05/03/2024 in the default format.
        if (t != QMetaType::QDate && t != QMetaType::QDateTime)
            d = QDate::fromString(value.toString().trimmed().left(10), Qt::ISODate);
        // Text that is no date is shown as it stands instead of being lost; other types leave the
        // cell empty.
        if (!d.isValid())
            return t == QMetaType::QString ? value.toString() : QString();
        return d.toString(column.date.isEmpty() ? QStringLiteral("dd/MM/yyyy") : column.date);
    }
    if (t == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
    bool numeric = isNumeric(value);
    double d = 0;
    if (numeric)
        d = value.toDouble();
    else if (!column.format.isEmpty()) {
        // Text is tried as a number only when the column has a number format. On failure numeric
        // stays false and the text prints unchanged.
        d = value.toString().trimmed().toDouble(&numeric);
    }
    if (numeric) {
        // Rounding to six decimals first keeps the tiny remainders of floating-point sums from
        // counting as a figure.
        if (column.blankZero && roundTo(d, 6) == 0)
            return QString();
        return column.format.isEmpty() ? exportText(value) : formatNumber(d, column.format);
    }
    return value.toString();
}

// ------------------------------------------------------------ renderer

namespace {

enum class Kind { Lines, Row, Totals, Headings };

// One unit of layout, which is never split between pages. kind decides which of the other fields
// are set: lines for Lines, totals with sums and summed for Totals, row and section for Row,
// section for Headings. The pointers lead into the layout, which must outlive the block.
struct Block {
    Kind kind = Kind::Lines;
    const QList<ReportLine>* lines = nullptr;
    const ReportTotals* totals = nullptr;
    int row = -1;
    int section = -1; // a row or the headings of a section; -1 the main table
    // The values for the placeholders, captured when the block is built, because the group's count
    // is reset before drawing begins.
    QVariantMap context;
    QList<double> sums;
    QList<bool> summed; // per column: some row held a number there
    double height = 0;
    bool keepWithNext = false;
    // A row whose wrapped cells run over several lines is one block per line;
    // cells holds what each column shows on this line.
    QStringList cells;
    // True when cells holds the texts to draw; otherwise they are formatted from the row at
    // drawing time.
    bool sliced = false;
};

// Lays out and draws one report. The constructor measures the columns, build makes the blocks and
// pages, and draw paints them, so build has to run before draw or pageCount. It keeps references
// to the layout, data and device, and all three must outlive it.
class Renderer {
public:
    Renderer(const ReportLayout& L, const ReportData& D, QPaintDevice& dev) : L_(L), D_(D), dev_(dev)
    {
        base_ = L.fontFamily.isEmpty() ? QFont() : QFont(L.fontFamily);
        if (L.fontFamily.isEmpty())
            base_.setStyleHint(QFont::SansSerif);
        base_.setPointSizeF(L.fontSize);
        // Plain letters rather than ligatures, so a PDF's text reads and
        // searches as it was written ("fi", not one joined glyph).
        base_.setStyleStrategy(QFont::PreferNoShaping);
        // Read once, so the device must have its final page size before the Renderer is made.
        width_ = dev.width();
        height_ = dev.height();
        pad_ = mm(1.0);
        rowHeight_ = QFontMetricsF(base_, &dev_).height() * 1.25;
        today_ = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        // Needs the font, page width, padding and today's date set above. The column widths must
        // in turn be known before build wraps any cell.
        sizeColumns();
        for (const ReportSection& sec : L.sections) {
            secX_.append(QList<double>());
            secW_.append(QList<double>());
            sectionGeometry(sec.columns, secX_.last(), secW_.last());
        }
    }

    // Walks the rows once, keeping running sums for the whole report and for each group level, and
    // adds blocks in printing order: group headers, rows and group footers, then the summary, then
    // the sections. Pages are made last, when all the blocks are known.
    void build()
    {
        // The first page opens with the title band, where the layout has one,
        // in place of the page header: both name the business and the report.
        if (!L_.titleBand.isEmpty())
            titleHeight_ = linesHeight(L_.titleBand) + mm(2);
        pageHeaderHeight_ = linesHeight(L_.pageHeader);
        if (L_.headings && !L_.columns.isEmpty())
            headingsHeight_ = rowHeight_ * 1.1 + mm(1);
        // Added even when there are no headings, as a gap above the first block.
        headingsHeight_ += mm(1);
        footerHeight_ = L_.pageFooter.isEmpty() ? 0 : linesHeight(L_.pageFooter) + mm(2);

        const int levels = int(L_.groups.size());
        const int ncol = int(L_.columns.size());
        // Index 0 holds the grand total and index g + 1 the group at level g. With two group
        // levels there are three sets of sums.
        QList<QList<double>> sums(levels + 1, QList<double>(ncol, 0.0));
        QList<QList<bool>> summed(levels + 1, QList<bool>(ncol, false));
        QList<int> counts(levels + 1, 0);
        QList<QString> keys(levels);
        // Closes the groups from the innermost out to level downTo, so an inner total prints above
        // the outer one. Level g uses the sums at g + 1, which leaves the grand total at index 0
        // untouched.
        auto closeGroups = [&](int downTo, int lastRow) {
            for (int g = levels - 1; g >= downTo; --g) {
                const ReportTotals& f = L_.groups[g].footer;
                if (!f.label.isEmpty() || !f.totals.isEmpty() || !f.rows.isEmpty() || !f.lines.isEmpty()) {
                    Block b;
                    b.kind = Kind::Totals;
                    b.totals = &f;
                    b.sums = sums[g + 1];
                    b.summed = summed[g + 1];
                    // The group's last row supplies the fields, so a footer label can name the
                    // group it closes.
                    b.context = contextOf(lastRow, counts[g + 1]);
                    b.height = totalsHeight(f);
                    blocks_ << b;
                }
                // Cleared even when the group prints no footer, or its figures would run on into
                // the next group.
                sums[g + 1].fill(0.0);
                summed[g + 1].fill(false);
                counts[g + 1] = 0;
            }
        };
        const QList<QVariantMap>& rows = D_.rows;
        for (int i = 0; i < rows.size(); ++i) {
            // The outermost level whose key differs from the row before; levels means that none
            // does. With groups client and month, a new month gives 1 and a new client 0, which
            // closes both.
            int changed = levels;
            for (int g = 0; g < levels; ++g) {
                const QString k = rows[i].value(L_.groups[g].field).toString();
                // The first row counts as a change at level 0, so all its headers open. Nothing is
                // closed then, because of the i > 0 test below.
                if (i == 0 || k != keys[g]) {
                    changed = g;
                    break;
                }
            }
            if (i > 0 && changed < levels)
                closeGroups(changed, i - 1);
            // Inner levels open again even when their own key is unchanged: the same month under a
            // new client is a new group.
            for (int g = changed; g < levels; ++g) {
                keys[g] = rows[i].value(L_.groups[g].field).toString();
                if (!L_.groups[g].header.isEmpty()) {
                    Block b;
                    b.kind = Kind::Lines;
                    b.lines = &L_.groups[g].header;
                    b.context = contextOf(i, 0);
                    b.height = linesHeight(L_.groups[g].header);
                    b.keepWithNext = true;
                    blocks_ << b;
                }
            }
            addRow(i);
            for (int c = 0; c < ncol; ++c) {
                const QVariant v = rows[i].value(L_.columns[c].field);
                bool ok = isNumeric(v);
                double d = ok ? v.toDouble() : v.toString().trimmed().toDouble(&ok);
                // Adds the value as printed, not as stored. An empty or unreadable cell adds 0 but
                // does not mark the column as summed.
                d = ok ? printedValue(L_.columns[c], d) : 0;
                for (int s = 0; s <= levels; ++s) {
                    sums[s][c] += d;
                    summed[s][c] = summed[s][c] || ok;
                }
            }
            for (int s = 0; s <= levels; ++s)
                ++counts[s];
        }
        // No later row brings a change of key after the last one, so the groups still open are
        // closed here.
        if (!rows.isEmpty())
            closeGroups(0, int(rows.size()) - 1);
        if (L_.hasSummary) {
            Block b;
            b.kind = Kind::Totals;
            b.totals = &L_.summary;
            b.sums = sums[0];
            b.summed = summed[0];
            b.context = contextOf(-1, counts[0]);
            b.height = totalsHeight(L_.summary) + mm(1);
            blocks_ << b;
        }
        for (int si = 0; si < L_.sections.size(); ++si) {
            const ReportSection& sec = L_.sections[si];
            // A name that is not among the lists gives an empty list; the section's header and
            // headings still print.
            const QList<QVariantMap> list = D_.lists.value(sec.list);
            if (!sec.header.isEmpty()) {
                Block b;
                b.kind = Kind::Lines;
                b.lines = &sec.header;
                b.context = contextOf(-1, int(list.size()));
                b.height = linesHeight(sec.header) + mm(2);
                // Kept with the headings or first row, if either follows, so that a section's
                // title does not stand alone at the foot of a page.
                b.keepWithNext = !list.isEmpty() || (sec.headings && !sec.columns.isEmpty());
                blocks_ << b;
            }
            if (sec.headings && !sec.columns.isEmpty()) {
                Block b;
                b.kind = Kind::Headings;
                b.section = si;
                b.height = rowHeight_ * 1.1 + mm(1);
                b.keepWithNext = !list.isEmpty();
                blocks_ << b;
            }
            for (int i = 0; i < list.size(); ++i) {
                Block b;
                b.kind = Kind::Row;
                b.section = si;
                b.row = i;
                // Section rows are always one line high; wrapping is done only for the main table.
                b.height = rowHeight_;
                blocks_ << b;
            }
        }
        paginate();
    }

    int pageCount() const { return int(pages_.size()); }

    // The columns take the room their headings and values need, within the
    // page: space left over is shared in the proportions the layout gives;
    // when the page is too narrow, the other columns keep their room and the
    // wrapping ones share the rest, their long cells running onto more lines.
    void sizeColumns()
    {
        const int n = int(L_.columns.size());
        QFont bold = base_;
        bold.setBold(true);
        const QFontMetricsF plain(base_, &dev_), heavy(bold, &dev_);
        // Headings and labels are measured with page 1 of 1, as the real page count depends on the
        // widths being worked out here.
        const QVariantMap ctx = contextOf(-1, int(D_.rows.size()));
        QList<double> need(n, 0.0);
        double weights = 0, wrapWeights = 0, fixed = 0, all = 0;
        for (int c = 0; c < n; ++c) {
            const ReportColumn& col = L_.columns[c];
            double w = L_.headings ? heavy.horizontalAdvance(expand(col.heading, ctx, 0, 1)) : 0;
            for (const QVariantMap& r : D_.rows)
                w = std::max(w, plain.horizontalAdvance(formatCell(col, r.value(col.field))));
            // A grand total is as wide as the widest sum.
            double sum = 0;
            for (const QVariantMap& r : D_.rows)
                sum += printedValue(col, r.value(col.field).toDouble());
            // A total of zero is printed even in a column that blanks its zeros, so it is measured
            // that way too.
            ReportColumn shown = col;
            shown.blankZero = false;
            w = std::max(w, heavy.horizontalAdvance(formatCell(shown, sum)));
            need[c] = w + 2 * pad_ + mm(0.5);
        }
        // A totals label stands over the columns before the first total.
        QList<const ReportTotals*> footers;
        if (L_.hasSummary)
            footers << &L_.summary;
        for (const ReportGroup& g : L_.groups)
            footers << &g.footer;
        for (const ReportTotals* t : footers) {
            int first = n;
            for (int c = 0; c < n; ++c)
                if (t->totals.contains(L_.columns[c].field))
                    first = std::min(first, c);
            double label = t->label.isEmpty() ? 0 : heavy.horizontalAdvance(expand(t->label, ctx, 0, 1)) + 2 * pad_;
            for (const ReportValueRow& r : t->rows)
                label = std::max(label, heavy.horizontalAdvance(r.label) + 2 * pad_);
            double room = 0;
            for (int c = 0; c < std::min(first, n); ++c)
                room += need[c];
            // The first column makes up what the label lacks. With 300 units before the first
            // total and a label of 340, it grows by 40. When the first total is in column 0, there
            // is no column before it to widen.
            if (n > 0 && first > 0 && label > room)
                need[0] += label - room;
        }
        for (int c = 0; c < n; ++c) {
            const ReportColumn& col = L_.columns[c];
            weights += col.width;
            all += need[c];
            if (wraps(c))
                wrapWeights += col.width;
            else
                fixed += need[c];
        }
        QList<double> w(n, 0.0);
        for (int c = 0; c < n; ++c) {
            const double share = weights > 0 ? L_.columns[c].width / weights : 0;
            // Spare room goes out by layout width. Needs of 200 and 300 on a page of 1000 leave
            // 500; widths 1 and 3 share it as 125 and 375, giving 325 and 675. If the needs exceed
            // the page and the columns that do not wrap take 600, the wrapping ones share 400.
            if (all <= width_)
                w[c] = need[c] + (width_ - all) * share;
            else if (fixed < width_ && wrapWeights > 0)
                w[c] = wraps(c) ? (width_ - fixed) * L_.columns[c].width / wrapWeights : need[c];
            else
                w[c] = width_ * share; // even the numbers do not fit: the layout's proportions
        }
        double x = 0;
        for (int c = 0; c < n; ++c) {
            colX_ << x;
            colW_ << w[c];
            x += w[c];
        }
    }

    // A section's columns share the width in the proportions the layout gives.
    void sectionGeometry(const QList<ReportColumn>& columns, QList<double>& xs, QList<double>& ws) const
    {
        double total = 0;
        for (const ReportColumn& c : columns)
            total += c.width;
        double x = 0;
        for (const ReportColumn& c : columns) {
            // Widths 1, 1 and 2 over 800 units give 200, 200 and 400. If the widths add up to
            // zero, all columns get zero instead of a division by zero.
            const double w = total > 0 ? c.width / total * width_ : 0;
            xs << x;
            ws << w;
            x += w;
        }
    }

    bool wraps(int c) const { return L_.columns[c].wrap; }

    // The text of a wrapped cell as lines that fit the column, paragraph by
    // paragraph; a blank paragraph is a blank line.
    QStringList wrapText(const QString& text, double width) const
    {
        QStringList out;
        QString t = text;
        // The pair is replaced before the single return, otherwise one Windows line end would
        // count as two breaks.
        t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
        while (t.endsWith(u'\n'))
            t.chop(1);
        for (const QString& para : t.split(u'\n')) {
            if (para.trimmed().isEmpty()) {
                out << QString();
                continue;
            }
            QTextLayout tl(para, base_, &dev_);
            QTextOption o;
            // Breaks between words where it can, and inside a word that is wider than the column
            // by itself.
            o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            tl.setTextOption(o);
            tl.beginLayout();
            for (QTextLine line = tl.createLine(); line.isValid(); line = tl.createLine()) {
                line.setLineWidth(width);
                out << para.mid(line.textStart(), line.textLength()).trimmed();
            }
            tl.endLayout();
        }
        return out;
    }

    // Turns one data row into blocks. Cells of two lines and one line give two blocks, the second
    // with an empty text in the shorter column. As each line is its own block, a tall row can run
    // on to the next page.
    void addRow(int i)
    {
        const QVariantMap& row = D_.rows[i];
        QList<QStringList> perColumn;
        int lines = 1;
        bool wraps = false;
        for (int c = 0; c < L_.columns.size(); ++c) {
            const QString text = formatCell(L_.columns[c], row.value(L_.columns[c].field));
            if (L_.columns[c].wrap) {
                wraps = true;
                perColumn << wrapText(text, colW_[c] - 2 * pad_);
                lines = std::max(lines, int(perColumn.last().size()));
            } else {
                perColumn << QStringList{text};
            }
        }
        // A blank row under a kept one is kept too: the heading goes with the
        // next row that prints something.
        const bool blank = std::all_of(perColumn.begin(), perColumn.end(), [](const QStringList& cell) { return cell.join(QString()).isEmpty(); });
        // The layout's keepWithNext names a field of the row, and a true value there ties the row
        // to the one after it.
        const bool keep = !L_.keepWithNext.isEmpty() &&
                          (row.value(L_.keepWithNext).toBool() ||
                           (blank && !blocks_.isEmpty() && blocks_.last().kind == Kind::Row && blocks_.last().keepWithNext));
        for (int k = 0; k < lines; ++k) {
            Block b;
            b.kind = Kind::Row;
            b.row = i;
            b.height = rowHeight_;
            b.sliced = wraps;
            b.keepWithNext = keep;
            if (wraps)
                for (const QStringList& cell : perColumn)
                    b.cells << (k < cell.size() ? cell[k] : QString());
            blocks_ << b;
        }
    }

    // Paints what build has placed. Page header, headings and footer are drawn anew on each page,
    // while the blocks use the tops stored by paginate.
    void draw(QPagedPaintDevice& device, QPainter& p)
    {
        const int pages = pageCount();
        for (int pg = 0; pg < pages; ++pg) {
            // The painter opens the first page itself, so a new one is asked for only from the
            // second on.
            if (pg > 0 && !device.newPage())
                throw Error(QStringLiteral("The report %1 cannot start page %2.").arg(L_.title).arg(pg + 1));
            const QVariantMap ctx = contextOf(-1, int(D_.rows.size()));
            double y = 0;
            if (pg == 0 && titleHeight_ > 0) {
                y = drawLines(p, L_.titleBand, ctx, y, pg, pages);
                y += mm(2);
            } else {
                y = drawLines(p, L_.pageHeader, ctx, y, pg, pages);
            }
            if (L_.headings && !L_.columns.isEmpty())
                y = drawHeadings(p, L_.columns, colX_, colW_, ctx, y, pg, pages);
            y += mm(1);
            for (const auto& [index, top] : pages_[pg])
                drawBlock(p, blocks_[index], top, pg, pages);
            if (!L_.pageFooter.isEmpty()) {
                // The footer is measured up from the page's lower edge, so its place does not
                // depend on how full the page is.
                const double fy = height_ - linesHeight(L_.pageFooter);
                p.setPen(QPen(Qt::black, mm(0.2)));
                p.drawLine(QPointF(0, fy - mm(1)), QPointF(width_, fy - mm(1)));
                drawLines(p, L_.pageFooter, ctx, fy, pg, pages);
            }
        }
    }

private:
    // Turns millimetres into device units: at 254 dots per inch, 1 mm is 10 units.
    double mm(double v) const { return v * dev_.logicalDpiY() / 25.4; }

    QFont fontOf(const ReportLine& l) const
    {
        QFont f = base_;
        f.setBold(l.bold);
        // A size of zero or less keeps the layout's general font size.
        if (l.size > 0)
            f.setPointSizeF(l.size);
        return f;
    }

    double lineHeight(const ReportLine& l) const { return QFontMetricsF(fontOf(l), &dev_).height() * 1.2; }

    double linesHeight(const QList<ReportLine>& lines) const
    {
        double h = 0;
        for (const ReportLine& l : lines)
            h += lineHeight(l);
        return h;
    }

    // Must add up to what drawBlock uses for Totals: 1 mm above, a label row with 1 mm after it if
    // there is a label or total, the value rows, then the lines. A change in one needs the same
    // change in the other.
    double totalsHeight(const ReportTotals& t) const
    {
        double h = (!t.label.isEmpty() || !t.totals.isEmpty()) ? rowHeight_ + mm(1) : 0;
        h += t.rows.size() * rowHeight_;
        return h + linesHeight(t.lines) + mm(1);
    }

    // Later entries replace earlier ones of the same name: parameters override title and date, the
    // row's fields override the parameters, and count is set last. A negative row leaves out the
    // row fields.
    QVariantMap contextOf(int row, int count) const
    {
        QVariantMap m;
        m.insert(QStringLiteral("title"), L_.title);
        m.insert(QStringLiteral("date"), today_);
        for (auto it = D_.params.begin(); it != D_.params.end(); ++it)
            m.insert(it.key(), it.value());
        if (row >= 0)
            for (auto it = D_.rows[row].begin(); it != D_.rows[row].end(); ++it)
                m.insert(it.key(), it.value());
        m.insert(QStringLiteral("count"), count);
        return m;
    }

    // Fills in placeholders such as {title}. page counts from zero, so "Page {page} of {pages}"
    // with 0 and 3 gives "Page 1 of 3". These two names come before any entry of the context, and
    // an unknown name stays in the text with its braces.
    QString expand(const QString& text, const QVariantMap& ctx, int page, int pages) const
    {
        if (!text.contains(u'{'))
            return text;
        static const QRegularExpression re(QStringLiteral("\\{([A-Za-z_][A-Za-z0-9_]*)\\}"));
        QString out;
        qsizetype last = 0;
        auto it = re.globalMatch(text);
        while (it.hasNext()) {
            const auto m = it.next();
            out += QStringView(text).mid(last, m.capturedStart() - last);
            const QString key = m.captured(1);
            if (key == QLatin1String("page"))
                out += QString::number(page + 1);
            else if (key == QLatin1String("pages"))
                out += QString::number(pages);
            else if (ctx.contains(key)) {
                const QVariant v = ctx.value(key);
                out += v.typeId() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                                                      : exportText(v).trimmed();
            } else
                out += m.captured(0);
            last = m.capturedEnd();
        }
        out += QStringView(text).mid(last);
        return out;
    }

    double drawLines(QPainter& p, const QList<ReportLine>& lines, const QVariantMap& ctx, double y, int page, int pages)
    {
        for (const ReportLine& l : lines) {
            const QFont f = fontOf(l);
            p.setFont(f);
            p.setPen(Qt::black);
            const double h = lineHeight(l);
            const QRectF r(0, y, width_, h);
            if (!l.left.isEmpty())
                p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, expand(l.left, ctx, page, pages));
            if (!l.center.isEmpty())
                p.drawText(r, Qt::AlignHCenter | Qt::AlignVCenter, expand(l.center, ctx, page, pages));
            if (!l.right.isEmpty())
                p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, expand(l.right, ctx, page, pages));
            y += h;
        }
        return y;
    }

    double drawHeadings(QPainter& p, const QList<ReportColumn>& columns, const QList<double>& xs, const QList<double>& ws,
                        const QVariantMap& ctx, double y, int page, int pages)
    {
        QFont f = base_;
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::black);
        const QFontMetricsF fm(f, &dev_);
        for (int c = 0; c < columns.size(); ++c)
            drawCellAt(p, fm, xs[c], ws[c], y, rowHeight_ * 1.1, expand(columns[c].heading, ctx, page, pages), columns[c].align);
        y += rowHeight_ * 1.1;
        p.setPen(QPen(Qt::black, mm(0.25)));
        p.drawLine(QPointF(0, y), QPointF(width_, y));
        // The height used, 1.1 rows and 1 mm, is the same as build reserves for headings of the
        // main table and of sections.
        return y + mm(1);
    }

    void drawCell(QPainter& p, const QFontMetricsF& fm, int c, double y, double h, const QString& text, Qt::Alignment a)
    {
        drawCellAt(p, fm, colX_[c], colW_[c], y, h, text, a);
    }

    void drawCellAt(QPainter& p, const QFontMetricsF& fm, double x, double w, double y, double h, const QString& text, Qt::Alignment a)
    {
        // Empty cells are frequent in reports, and nothing needs measuring for them.
        if (text.isEmpty())
            return;
        const QRectF r(x + pad_, y, w - 2 * pad_, h);
        // Measured once: the width places the text, so no layout runs again
        // when it is drawn on its baseline.
        const double full = fm.horizontalAdvance(text);
        const QString shown = full > r.width() ? fm.elidedText(text, Qt::ElideRight, r.width()) : text;
        const double width = shown.size() == text.size() ? full : fm.horizontalAdvance(shown);
        const double left = a & Qt::AlignRight ? r.right() - width : a & Qt::AlignHCenter ? r.left() + (r.width() - width) / 2 : r.left();
        // drawText at a point expects the baseline. In a cell 20 high, a font of height 16 and
        // ascent 12 starts 2 below the top, so its baseline lies at 14.
        p.drawText(QPointF(left, r.top() + (r.height() - fm.height()) / 2 + fm.ascent()), shown);
    }

    void drawBlock(QPainter& p, const Block& b, double y, int page, int pages)
    {
        switch (b.kind) {
        case Kind::Lines:
            drawLines(p, *b.lines, b.context, y, page, pages);
            break;
        case Kind::Headings: {
            const ReportSection& sec = L_.sections[b.section];
            drawHeadings(p, sec.columns, secX_[b.section], secW_[b.section], contextOf(-1, 0), y, page, pages);
            break;
        }
        case Kind::Row: {
            p.setFont(base_);
            p.setPen(Qt::black);
            const QFontMetricsF fm(base_, &dev_);
            if (b.section >= 0) {
                const ReportSection& sec = L_.sections[b.section];
                // The list is sure to be found, since a section's row blocks are made only from
                // the entries of that same list.
                const QVariantMap& row = D_.lists.constFind(sec.list)->at(b.row);
                for (int c = 0; c < sec.columns.size(); ++c)
                    drawCellAt(p, fm, secX_[b.section][c], secW_[b.section][c], y, rowHeight_,
                               formatCell(sec.columns[c], row.value(sec.columns[c].field)), sec.columns[c].align);
                break;
            }
            const QVariantMap& row = D_.rows[b.row];
            for (int c = 0; c < L_.columns.size(); ++c)
                drawCell(p, fm, c, y, rowHeight_, b.sliced ? b.cells[c] : formatCell(L_.columns[c], row.value(L_.columns[c].field)),
                         L_.columns[c].align);
            break;
        }
        case Kind::Totals: {
            const ReportTotals& t = *b.totals;
            double yy = y + mm(1);
            if (!t.label.isEmpty() || !t.totals.isEmpty()) {
                QFont f = base_;
                f.setBold(true);
                p.setFont(f);
                const QFontMetricsF fm(f, &dev_);
                int firstTotal = int(L_.columns.size());
                for (int c = 0; c < L_.columns.size(); ++c) {
                    // Only columns whose field the totals name get a figure; the others stay
                    // empty, which leaves room for the label.
                    if (!t.totals.contains(L_.columns[c].field))
                        continue;
                    firstTotal = std::min(firstTotal, c);
                    ReportColumn col = L_.columns[c];
                    col.blankZero = false;
                    // A column whose rows hold no figure at all (every cell
                    // empty, as in the year columns past the plan) totals to
                    // nothing rather than to 0, and has no rule over its
                    // total; with no rows it is 0.
                    const bool blank = !b.summed.isEmpty() && !b.summed[c] && b.context.value(QStringLiteral("count")).toInt() > 0;
                    if (!blank) {
                        p.setPen(QPen(Qt::black, mm(0.2)));
                        p.drawLine(QPointF(colX_[c] + pad_, yy - mm(0.5)), QPointF(colX_[c] + colW_[c] - pad_, yy - mm(0.5)));
                    }
                    drawCell(p, fm, c, yy, rowHeight_, blank ? QString() : formatCell(col, b.sums[c]), col.align);
                }
                if (!t.label.isEmpty()) {
                    // The label may run up to the first total column. When there is none, or it is
                    // the very first column, the whole page width is used.
                    const double w = firstTotal > 0 && firstTotal < colX_.size() ? colX_[firstTotal] : width_;
                    const QString s = expand(t.label, b.context, page, pages);
                    p.drawText(QRectF(pad_, yy, w - 2 * pad_, rowHeight_), Qt::AlignLeft | Qt::AlignVCenter,
                               fm.elidedText(s, Qt::ElideRight, w - 2 * pad_));
                }
                yy += rowHeight_ + mm(1);
            }
            for (const ReportValueRow& r : t.rows) {
                QFont f = base_;
                f.setBold(r.bold);
                p.setFont(f);
                p.setPen(Qt::black);
                const QFontMetricsF fm(f, &dev_);
                int first = int(L_.columns.size());
                for (const auto& [field, text] : r.cells) {
                    for (int c = 0; c < L_.columns.size(); ++c) {
                        if (L_.columns[c].field != field)
                            continue;
                        first = std::min(first, c);
                        // A cell's text may hold placeholders. If the expanded text reads as a
                        // number it takes the column's format, otherwise it is printed as it is.
                        const QString value = expand(text, b.context, page, pages);
                        bool ok = false;
                        const double d = value.toDouble(&ok);
                        ReportColumn col = L_.columns[c];
                        col.blankZero = false;
                        drawCell(p, fm, c, yy, rowHeight_, ok ? formatCell(col, d) : value, col.align);
                    }
                }
                if (!r.label.isEmpty()) {
                    const double w = first > 0 && first < colX_.size() ? colX_[first] : width_;
                    p.drawText(QRectF(pad_, yy, w - 2 * pad_, rowHeight_), Qt::AlignLeft | Qt::AlignVCenter,
                               fm.elidedText(expand(r.label, b.context, page, pages), Qt::ElideRight, w - 2 * pad_));
                }
                yy += rowHeight_;
            }
            drawLines(p, t.lines, b.context, yy, page, pages);
            break;
        }
        }
    }

    // Gives each block a page and a top, going down the list once. Drawing relies on these
    // positions and does not check for room again.
    void paginate()
    {
        pages_.clear();
        const double bottom = height_ - footerHeight_;
        // Where the first block of a page starts. Only page 0 can have the title band in place of
        // the page header, so its blocks may start at another height.
        auto top = [&](int page) { return (page == 0 && titleHeight_ > 0 ? titleHeight_ : pageHeaderHeight_) + headingsHeight_ + mm(1); };
        pages_.append(QList<QPair<int, double>>());
        double y = top(0);
        for (int i = 0; i < blocks_.size(); ++i) {
            // A group header, or a row kept with the next, stays with what follows it.
            double need = blocks_[i].height;
            // Adds up the whole chain of kept blocks and the one that ends it. Two group headers
            // of 10 each before a row of 5 need 25, so the outer header moves to the next page if
            // only 20 are left.
            for (int j = i; j < blocks_.size() && blocks_[j].keepWithNext && j + 1 < blocks_.size(); ++j)
                need += blocks_[j + 1].height;
            const bool pageEmpty = pages_.last().isEmpty();
            // A block that is too tall even for an empty page is placed there all the same;
            // without the second test it would leave a blank page before it.
            if (y + need > bottom && !pageEmpty) {
                pages_.append(QList<QPair<int, double>>());
                y = top(int(pages_.size()) - 1);
            }
            pages_.last().append(qMakePair(i, y));
            y += blocks_[i].height;
        }
    }

    const ReportLayout& L_;
    const ReportData& D_;
    QPaintDevice& dev_;
    QFont base_;
    double width_ = 0, height_ = 0, pad_ = 0, rowHeight_ = 0;
    double titleHeight_ = 0, pageHeaderHeight_ = 0, headingsHeight_ = 0, footerHeight_ = 0;
    // Left edge and width of each main column, by column index; secX_ and secW_ hold the same for
    // each section.
    QList<double> colX_, colW_;
    QList<QList<double>> secX_, secW_;
    QString today_;
    QList<Block> blocks_;
    // For each page, the index of a block in blocks_ and the height at which its top stands.
    QList<QList<QPair<int, double>>> pages_;
};

} // namespace

// Returns the number of pages drawn. This is at least one, because paginate opens the first page
// even when there are no blocks.
int renderReport(const ReportLayout& layout, const ReportData& data, QPagedPaintDevice& device)
{
    const QPageLayout pl(layout.pageSize, layout.orientation, layout.margins, QPageLayout::Millimeter);
    // If the device refuses the layout as a whole, size and orientation are set singly and the
    // device keeps its own margins. Either way this precedes the Renderer, which reads the page's
    // width and height.
    if (!device.setPageLayout(pl)) {
        device.setPageSize(layout.pageSize);
        device.setPageOrientation(layout.orientation);
    }
    QPainter p;
    if (!p.begin(&device))
        throw Error(QStringLiteral("The report %1 cannot be drawn: the printer or file cannot be opened.").arg(layout.title));
    p.setRenderHint(QPainter::TextAntialiasing);
    try {
        Renderer r(layout, data, device);
        r.build();
        r.draw(device, p);
        // Some devices write their output only on closing, so a failure here is reported like one
        // during drawing.
        if (!p.end())
            throw Error(QStringLiteral("The report %1 could not be finished.").arg(layout.title));
        return r.pageCount();
    } catch (...) {
        // Ends painting before the error goes on, so the device is free again when the caller
        // handles it. The test is needed because end may already have been called above.
        if (p.isActive())
            p.end();
        throw;
    }
}

} // namespace tv::platform
