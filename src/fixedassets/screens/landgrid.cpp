/*
 * Builds the parcel grid for both modes and guards the one date cell that can be typed into.
 * Entering that cell keeps its value in held_, leaving it runs dateRefusal, and a refused date is
 * replaced after the warning. Rows are built by position, so lineOf and newLine must follow the
 * order of lineFields; screens rely on that order too when they filter on field 0.
 */
#include "fixedassets/screens/landgrid.h"

#include "session/globals.h"
#include "ui/messages.h"

namespace tv::fixedassets::screens {

namespace {
// An invalid date becomes an empty QVariant, so the cell holds no value at all instead of an
// invalid QDate.
QVariant dateCell(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }
} // namespace

QString properCase(const QString& s)
{
    QString out = s.toLower();
    bool start = true;
    for (QChar& c : out) {
        if (start && c.isLetter())
            c = c.toUpper();
        // The flag is set anew after every character, so only a letter at the beginning or right
        // after a space is raised: "sq METRES" gives "Sq Metres", but "(ha)" stays "(ha)".
        start = c.isSpace();
    }
    return out;
}

const QStringList& LandGrid::lineFields()
{
    static const QStringList f{"nglid", "cname", "nnom", "ha", "price", "dpurdate", "eprice", "edate", "defdate",
                               "nyear", "lused", "ldelete", "typed"};
    return f;
}

LandGrid::LandGrid(Mode mode, const shell::Globals& g, QWidget* parent) : ui::GridEditor(lineFields(), parent), mode_(mode)
{
    using ui::CellMask;
    using ui::GridColumn;
    const QString area = QStringLiteral(" ") + properCase(g.gblhectares.isEmpty() ? QStringLiteral("hectares") : g.gblhectares);
    const QString per = QStringLiteral(" Price / ") + properCase(g.gblha.isEmpty() ? QStringLiteral("ha") : g.gblha);
    const bool event = mode == Mode::Event;
    // The columns must stand in the order of the Column enum, which is used as an index here, in
    // cellEntered and for the captions of the event screen.
    QList<GridColumn> cols{
        GridColumn("cname", " Name", CellMask::text(25)).chars(25).locked(event),
        GridColumn("ha", area, CellMask::number("999,999", false)).chars(9).locked(event),
        GridColumn("price", per, CellMask::number(event ? "99,999,999" : "999,999", false)).chars(11).locked(event),
        GridColumn("dpurdate", " Date", CellMask::date()).chars(10).locked(event),
    };
    if (event) {
        cols << GridColumn("eprice", per, CellMask::number("99,999,999", false)).chars(11)
             << GridColumn("edate", " Date", CellMask::date()).chars(10).onLeave([this](int r) { dateLeft(r); });
    } else
        cols[Date].onLeave([this](int r) { dateLeft(r); });
    setColumns(cols);
    setIdField("nnom");
    setDeletedField("ldelete");
    setChangedField("typed");
    connect(this, &ui::GridEditor::cellEntered, this, [this](int r, int c) {
        if (c == (mode_ == Mode::Event ? EventDate : Date))
            held_ = value(r, mode_ == Mode::Event ? "edate" : "dpurdate");
    });
}

void LandGrid::setDateWindow(const QDate& first, const QDate& last, const QString& title, const QString& early, const QString& late,
                             const QDate& resetTo)
{
    first_ = first;
    last_ = last;
    title_ = title;
    early_ = early;
    late_ = late;
    resetTo_ = resetTo;
}

QString LandGrid::dateRefusal(int r, const QDate& d) const
{
    // The lower limit is the later of the window's first day and the line's `defdate`. With a
    // window from day 1 and a `defdate` of day 40, day 30 is refused as too early.
    QDate first = first_;
    if (mode_ == Mode::Event) {
        const QDate def = value(r, "defdate").toDate();
        if (def.isValid() && (!first.isValid() || def > first))
            first = def;
    }
    // An empty date is refused only when there is a lower limit; without one it passes, as the
    // upper test needs a valid date.
    if (first.isValid() && (!d.isValid() || d < first))
        return early_;
    if (last_.isValid() && d.isValid() && d > last_)
        return late_;
    return {};
}

void LandGrid::dateLeft(int r)
{
    const char* f = mode_ == Mode::Event ? "edate" : "dpurdate";
    const QString why = dateRefusal(r, value(r, f).toDate());
    if (why.isEmpty())
        return;
    ui::warn(this, title_, why);
    // The replacement is not tested in turn, so a value that was already outside the window can
    // come back. Callers that save must ask dateRefusal themselves.
    setValue(r, f, resetTo_.isValid() ? QVariant(resetTo_) : held_);
}

ui::GridRow LandGrid::lineOf(const Asset& a, int eventPrice, const QDate& eventDate, const QDate& earliest) const
{
    return {a.nglid, a.cname, a.nnom, a.ha, double(a.purperha), dateCell(a.dpurdate), double(eventPrice), dateCell(eventDate),
            dateCell(earliest), a.nyear, a.lused, a.ldelete, false};
}

ui::GridRow LandGrid::newLine(int nnom, int nglid, int ha, const QDate& date) const
{
    // `typed` starts as false, and linesToSave leaves a new line out as long as it stays so.
    return {nglid, QStringLiteral("<<< New name >>>"), nnom, ha, 0.0, dateCell(date), 0.0, QVariant(), QVariant(), 0, false, false, false};
}

} // namespace tv::fixedassets::screens
