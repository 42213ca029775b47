// Reading a report's layout: the JSON file of resources/reports, every band,
// column, group and section checked as it is read, with the file named in
// any refusal.
#include "platform/report.h"

#include "platform/files.h"
#include "store/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tv::platform {

namespace {

// Returned rather than thrown, so each caller writes its own throw. The text passed as what is a
// clause without a full stop, as the template ends the sentence. Both values go in through one arg
// call, so a %1 inside a name or message is not taken for a placeholder.
Error layoutError(const QString& name, const QString& what)
{
    return Error(QStringLiteral("The report layout %1 cannot be used: %2.").arg(name, what));
}

// A missing or null band gives no lines, but any other value that is not a list is refused, so a
// layout with a mistyped band does not print without it. The band text serves only the messages.
QList<ReportLine> linesOf(const QJsonValue& v, const QString& name, const QString& band)
{
    QList<ReportLine> out;
    if (v.isUndefined() || v.isNull())
        return out;
    if (!v.isArray())
        throw layoutError(name, QStringLiteral("%1 must be a list of lines").arg(band));
    for (const QJsonValue& e : v.toArray()) {
        ReportLine l;
        // Bare text is short for a line with only a left part: "Total" becomes left = Total, not
        // bold, size 0, which means the report's font size.
        if (e.isString()) {
            l.left = e.toString();
        } else if (e.isObject()) {
            const QJsonObject o = e.toObject();
            l.left = o.value(QLatin1String("left")).toString();
            l.center = o.value(QLatin1String("center")).toString();
            l.right = o.value(QLatin1String("right")).toString();
            l.bold = o.value(QLatin1String("bold")).toBool();
            l.size = o.value(QLatin1String("size")).toDouble(0);
        } else {
            throw layoutError(name, QStringLiteral("a line of %1 is neither text nor an object").arg(band));
        }
        out << l;
    }
    return out;
}

// A value that is no list gives an empty result, and an entry that is no text becomes an empty
// string. For totals such an entry then has to pass checkTotals in fromJson like any other name.
QStringList stringsOf(const QJsonValue& v)
{
    QStringList out;
    for (const QJsonValue& e : v.toArray())
        out << e.toString();
    return out;
}

// Anything but an object gives empty totals, so a group may leave out its footer. The column
// fields named here are not checked yet: this function does not see the columns, and fromJson
// checks them once the whole layout is read.
ReportTotals totalsOf(const QJsonValue& v, const QString& name, const QString& band)
{
    ReportTotals t;
    if (!v.isObject())
        return t;
    const QJsonObject o = v.toObject();
    t.label = o.value(QLatin1String("label")).toString();
    t.totals = stringsOf(o.value(QLatin1String("totals")));
    for (const QJsonValue& rv : o.value(QLatin1String("rows")).toArray()) {
        if (!rv.isObject())
            throw Error(QStringLiteral("Report layout %1: a row of values in the %2 is not an object.").arg(name, band));
        const QJsonObject r = rv.toObject();
        ReportValueRow row;
        row.label = r.value(QLatin1String("label")).toString();
        row.bold = r.value(QLatin1String("bold")).toBool();
        // Cell values must be JSON text: "5" is kept, while a bare 5 reads as empty. The object
        // hands out its keys sorted, so cells follow key order (m10 before m2), not the order in
        // the file.
        const QJsonObject cells = r.value(QLatin1String("cells")).toObject();
        for (auto it = cells.begin(); it != cells.end(); ++it)
            row.cells << qMakePair(it.key(), it.value().toString());
        t.rows << row;
    }
    t.lines = linesOf(o.value(QLatin1String("lines")), name, band);
    return t;
}

// Case and outer blanks do not matter, so " a3 " gives A3, and no size at all gives A4. An unknown
// name returns an invalid QPageSize instead of throwing; fromJson tests for that and names the
// text as the file spells it.
QPageSize pageSizeOf(const QString& s)
{
    const QString u = s.trimmed().toUpper();
    if (u.isEmpty() || u == QLatin1String("A4"))
        return QPageSize(QPageSize::A4);
    if (u == QLatin1String("A3"))
        return QPageSize(QPageSize::A3);
    if (u == QLatin1String("A5"))
        return QPageSize(QPageSize::A5);
    if (u == QLatin1String("LETTER"))
        return QPageSize(QPageSize::Letter);
    if (u == QLatin1String("LEGAL"))
        return QPageSize(QPageSize::Legal);
    return QPageSize();
}

// Reads the columns of the main table and those of each section, so both follow the same defaults
// and refusals.
QList<ReportColumn> columnsOf(const QJsonValue& v, const QString& name)
{
    QList<ReportColumn> out;
    for (const QJsonValue& cv : v.toArray()) {
        const QJsonObject c = cv.toObject();
        ReportColumn col;
        col.field = c.value(QLatin1String("field")).toString();
        // The field name stands in only when the heading is absent or no text; an explicit ""
        // stays empty and leaves the heading blank.
        col.heading = c.value(QLatin1String("heading")).toString(col.field);
        col.width = c.value(QLatin1String("width")).toDouble(10);
        // Widths are shares of the printable width, so zero or less has no meaning. A column that
        // gives none has 10 by now and passes.
        if (col.width <= 0)
            throw layoutError(name, QStringLiteral("the column %1 has no width").arg(col.field));
        col.format = c.value(QLatin1String("format")).toString();
        col.blankZero = c.value(QLatin1String("blankZero")).toBool();
        col.wrap = c.value(QLatin1String("wrap")).toBool();
        // The key's presence alone makes a date column. An empty pattern is kept as it is; the
        // default pattern is not filled in here.
        if (c.contains(QLatin1String("date"))) {
            col.isDate = true;
            col.date = c.value(QLatin1String("date")).toString();
        }
        const QString a = c.value(QLatin1String("align")).toString().toLower();
        // Keeps a left alignment the file asks for distinguishable from one that is only the
        // default, since align holds the same value in both cases.
        col.alignGiven = !a.isEmpty();
        // Needs format and alignGiven set before it. With format "#,##0.00" and no align the
        // column goes right; with the same format and align "left" it stays left; with neither it
        // goes left.
        if (a == QLatin1String("right"))
            col.align = Qt::AlignRight;
        else if (a == QLatin1String("center"))
            col.align = Qt::AlignHCenter;
        else if (a.isEmpty() || a == QLatin1String("left"))
            col.align = col.alignGiven || col.format.isEmpty() ? Qt::AlignLeft : Qt::AlignRight;
        else
            throw layoutError(name, QStringLiteral("the alignment %1 is unknown").arg(a));
        out << col;
    }
    return out;
}

} // namespace

// Stops at the first thing it refuses, so a caller gets a whole layout or an exception. Absent
// keys fall back to defaults, and the checks across parts come last, when columns, groups and
// summary are all known.
ReportLayout ReportLayout::fromJson(const QByteArray& json, const QString& name)
{
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (doc.isNull())
        throw layoutError(name, QStringLiteral("%1 at character %2").arg(pe.errorString()).arg(pe.offset));
    if (!doc.isObject())
        throw layoutError(name, QStringLiteral("it is not a JSON object"));
    const QJsonObject o = doc.object();
    ReportLayout L;
    L.name = name;
    L.title = o.value(QLatin1String("title")).toString(name);
    const QJsonObject page = o.value(QLatin1String("page")).toObject();
    L.pageSize = pageSizeOf(page.value(QLatin1String("size")).toString());
    if (!L.pageSize.isValid())
        throw layoutError(name, QStringLiteral("the page size %1 is unknown").arg(page.value(QLatin1String("size")).toString()));
    const QString orient = page.value(QLatin1String("orientation")).toString(QStringLiteral("portrait")).toLower();
    if (orient == QLatin1String("landscape"))
        L.orientation = QPageLayout::Landscape;
    else if (orient != QLatin1String("portrait"))
        throw layoutError(name, QStringLiteral("the orientation %1 is unknown").arg(orient));
    // The order is left, top, right, bottom. A list of any other length than four leaves the
    // default of 12 mm on every side.
    const QJsonArray m = page.value(QLatin1String("margins")).toArray();
    if (m.size() == 4)
        L.margins = QMarginsF(m[0].toDouble(), m[1].toDouble(), m[2].toDouble(), m[3].toDouble());
    const QJsonObject font = o.value(QLatin1String("font")).toObject();
    L.fontFamily = font.value(QLatin1String("family")).toString();
    L.fontSize = font.value(QLatin1String("size")).toDouble(9);
    if (L.fontSize <= 0 || L.fontSize > 72)
        throw layoutError(name, QStringLiteral("the font size must lie between 1 and 72"));
    L.titleBand = linesOf(o.value(QLatin1String("titleBand")), name, QStringLiteral("titleBand"));
    L.pageHeader = linesOf(o.value(QLatin1String("pageHeader")), name, QStringLiteral("pageHeader"));
    L.pageFooter = linesOf(o.value(QLatin1String("pageFooter")), name, QStringLiteral("pageFooter"));
    L.headings = o.value(QLatin1String("headings")).toBool(true);
    L.columns = columnsOf(o.value(QLatin1String("columns")), name);
    L.keepWithNext = o.value(QLatin1String("keepWithNext")).toString();
    for (const QJsonValue& gv : o.value(QLatin1String("groups")).toArray()) {
        const QJsonObject g = gv.toObject();
        ReportGroup grp;
        grp.field = g.value(QLatin1String("field")).toString();
        if (grp.field.isEmpty())
            throw layoutError(name, QStringLiteral("a group has no field"));
        grp.header = linesOf(g.value(QLatin1String("header")), name, QStringLiteral("a group header"));
        grp.footer = totalsOf(g.value(QLatin1String("footer")), name, QStringLiteral("a group footer"));
        L.groups << grp;
    }
    // A section carries no totals, so checkTotals has nothing to look at in it. Its list name is
    // matched to the data only when the report is drawn, so here it just has to be there.
    for (const QJsonValue& sv : o.value(QLatin1String("sections")).toArray()) {
        const QJsonObject so = sv.toObject();
        ReportSection sec;
        sec.list = so.value(QLatin1String("list")).toString();
        if (sec.list.isEmpty())
            throw layoutError(name, QStringLiteral("a section has no list"));
        sec.header = linesOf(so.value(QLatin1String("header")), name, QStringLiteral("a section header"));
        sec.columns = columnsOf(so.value(QLatin1String("columns")), name);
        sec.headings = so.value(QLatin1String("headings")).toBool(true);
        L.sections << sec;
    }
    // totalsOf returns the same empty totals for "summary": {} and for no summary, so the key's
    // presence is recorded separately.
    L.hasSummary = o.contains(QLatin1String("summary"));
    L.summary = totalsOf(o.value(QLatin1String("summary")), name, QStringLiteral("summary"));
    // Totals and row values stand under a column and take its format, so each must name a column
    // of the main table, in the same letter case. Columns of a section do not count.
    auto checkTotals = [&](const ReportTotals& t) {
        for (const QString& f : t.totals) {
            bool found = false;
            for (const ReportColumn& c : L.columns)
                found = found || c.field == f;
            if (!found)
                throw layoutError(name, QStringLiteral("the total %1 is not one of its columns").arg(f));
        }
        for (const ReportValueRow& r : t.rows)
            for (const auto& cell : r.cells) {
                bool found = false;
                for (const ReportColumn& c : L.columns)
                    found = found || c.field == cell.first;
                if (!found)
                    throw layoutError(name, QStringLiteral("the row value %1 is not one of its columns").arg(cell.first));
            }
    };
    checkTotals(L.summary);
    for (const ReportGroup& g : L.groups)
        checkTotals(g.footer);
    return L;
}

// The file name without its last suffix becomes the layout's name, used in refusals and as the
// title when the file gives none: stock.old.json gives stock.old.
ReportLayout ReportLayout::load(const QString& path)
{
    const QString name = QFileInfo(path).completeBaseName();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("The report layout %1 cannot be found.").arg(QDir::toNativeSeparators(path)));
    return fromJson(f.readAll(), name);
}

// The folder is resolved first because the file is looked up inside the result. Nothing is opened
// here, so a missing layout shows up as an error only in ReportLayout::load.
QString reportLayoutPath(const QString& programFolder, const QString& name)
{
    return pathCaseless(pathCaseless(programFolder, QStringLiteral("reports")), name + QStringLiteral(".json"));
}

ReportLayout loadReportLayout(const QString& programFolder, const QString& name)
{
    return ReportLayout::load(reportLayoutPath(programFolder, name));
}

} // namespace tv::platform
