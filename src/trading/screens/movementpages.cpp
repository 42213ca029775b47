// The three pages of the movements screens as grids: their columns and the
// rule each column runs when it is left, a new line's defaults, and the
// passage between a grid row and a movement, fed-out or transfer line.
#include "trading/screens/movements.h"

#include "session/session.h"
#include "store/database.h"
#include "trading/records.h"
#include "ui/grideditor.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QLabel>

namespace tv::trading::screens {

namespace {

int toInt(const QVariant& v) { return v.toInt(); }

} // namespace

// Called once from the constructor, after the three grids exist. Most column rules follow one
// pattern: read the row into a line, let a cells function adjust the figures that depend on the
// cell just left, and write the line back. The type is captured by value because it is fixed,
// whereas hectares_, account_ and subclasses_ are read through this when the rule runs, as they
// change with the enterprise.
void MovementsScreen::buildColumns()
{
    using ui::CellMask;
    using ui::GridColumn;
    const bool crop = produce();
    const QChar t = type_;
    moves->setColumns({
        GridColumn("lname", " Ledger", CellMask::pick()).chars(9).valueInto("nglid").onLeave([this](int r) { ledgerLeft(r); }),
        GridColumn("sname", " Subclass", CellMask::pick()).chars(20).valueInto("sub").onLeave([this](int r) {
            // The pick has put the subclass number into "sub"; its name is looked up among the
            // choices offered. A blank description then takes that name, while one already typed
            // is kept.
            MoveLine l = moveLine(r);
            for (const ui::Choice& c : subclasses_)
                if (c.value.toInt() == l.sub.value)
                    l.subName = c.text;
            if (l.descp.trimmed().isEmpty())
                l.descp = l.subName;
            putMoveLine(r, l);
        }),
        GridColumn("descp", " Description", CellMask::text(20)).chars(20),
        GridColumn("qnt", crop ? " Yield" : " No. animals", CellMask::number(crop ? "999,999.999" : "999,999")).onLeave([this, t](int r) {
            MoveLine l = moveLine(r);
            cells::leaveQuantity(l, t, hectares_);
            putMoveLine(r, l);
        }),
        GridColumn("ave", crop ? " Price" : " $/unit", CellMask::number("99,999.99")).onLeave([this, t](int r) {
            MoveLine l = moveLine(r);
            cells::leavePrice(l, t, hectares_);
            putMoveLine(r, l);
        }),
        GridColumn("amt", " Total", CellMask::number(crop ? "99,999,999.99" : "99,999,999")).chars(11).onLeave([this, t](int r) {
            MoveLine l = moveLine(r);
            cells::leaveTotal(l, t);
            putMoveLine(r, l);
        }),
        GridColumn("mth", " Month", CellMask::pick()).chars(5).valueInto("nmth"),
    });
    fed->setColumns({
        GridColumn("fname", " Fed from subclass", CellMask::pick()).chars(20).valueInto("subf").onLeave([this](int r) {
            // In this grid "ttrad" holds the feeding enterprise-year, and fedLine reads it as the
            // feeder. The transfers grid has a field of the same name that holds the account, so
            // the two must not be filled alike.
            fed->setValue(r, "ttrad", entYear_);
        }),
        GridColumn("tname", " Livestock enterprise", CellMask::pick()).chars(20).valueInto("entid").onLeave([this](int r) {
            // The account of the receiving enterprise follows from the pick through a map that
            // refreshShown rebuilds together with the choices. An enterprise not in the map gives
            // 0.
            fed->setValue(r, "tradplid", receiverAccount_.value(toInt(fed->value(r, "entid"))));
        }),
        GridColumn("tqnt", " Total items fed", CellMask::number("999,999.99")).onLeave([this](int r) {
            FedLine l = fedLine(r);
            cells::leaveFedQuantity(l);
            putFedLine(r, l);
        }),
        GridColumn("tave", " $ / unit", CellMask::number("99,999.99")).onLeave([this](int r) {
            FedLine l = fedLine(r);
            cells::leaveFedPerUnit(l);
            putFedLine(r, l);
        }),
        GridColumn("tamt", " Total", CellMask::number("99,999,999.99")).chars(11).onLeave([this](int r) {
            FedLine l = fedLine(r);
            cells::leaveFedTotal(l);
            putFedLine(r, l);
        }),
    });
    QList<GridColumn> tc{
        GridColumn("fname", " FROM - subclass", CellMask::pick()).chars(20).valueInto("subf").onLeave([this](int r) {
            transfers->setValue(r, "ttrad", account_);
            // A negative source is the births entry, which refreshShown offers with the value -1.
            // Running the per-unit rule at this point settles the money figures as soon as the
            // source is picked, without waiting for the price column to be left.
            if (!produce()) { // a births line carries no value
                TransferLine l = transferLine(r);
                if (l.from.value < 0)
                    cells::leaveTransferPerUnit(l);
                putTransferLine(r, l);
            }
        }),
        GridColumn("tname", " TO - subclass", CellMask::pick()).chars(20).valueInto("subt").onLeave([this](int r) {
            transfers->setValue(r, "ttrad", account_);
        }),
        GridColumn("tqnt", crop ? " Total No." : " No. animals", CellMask::number(crop ? "999,999.99" : "999,999")).onLeave([this, t](int r) {
            TransferLine l = transferLine(r);
            cells::leaveTransferQuantity(l, t);
            putTransferLine(r, l);
        }),
    };
    // Produce transfers move quantities alone, so the price and total columns and their rules
    // exist for livestock only. The row still has the tave and tamt fields, since the field list
    // is shared by both kinds.
    if (!crop) {
        tc << GridColumn("tave", " $ / anim", CellMask::number("99,999.99")).onLeave([this](int r) {
            TransferLine l = transferLine(r);
            cells::leaveTransferPerUnit(l);
            putTransferLine(r, l);
        });
        tc << GridColumn("tamt", " Total", CellMask::number("99,999,999")).chars(11).onLeave([this](int r) {
            TransferLine l = transferLine(r);
            cells::leaveTransferTotal(l);
            putTransferLine(r, l);
        });
    }
    transfers->setColumns(tc);

    moves->setIdField("mnum");
    moves->setDeletedField("ldelete");
    moves->setChangedField("chg");
    // Positions 2 and 13 are mentid and myear in kMoveFields, so reordering that list breaks the
    // filter without a compile error. The grid holds the lines of every enterprise and year
    // loaded; changing entYear_ or year_ just needs a refilter.
    moves->setFilter([this](const ui::GridRow& r) { return r.at(2).toInt() == entYear_ && r.at(13).toInt() == year_; });
    moves->setDefaultRow([this] { return defaultMove(); });
    // Gives a new line its identity and zero figures when its first cell is entered. For the
    // description it answers false and the row keeps number 0, which save recognises and
    // completes.
    moves->setSetupHook([this](int r, int c) {
        if (c == MDescription)
            return false; // a description alone does not start a line
        moves->setValue(r, "mnum", nextMove_++);
        moves->setValue(r, "mentid", entYear_);
        moves->setValue(r, "myear", year_);
        moves->setValue(r, "trad", account_);
        moves->setValue(r, "ldelete", false);
        moves->setValue(r, "nglid", 0); // no ledger entry until one is picked
        moves->setValue(r, "nmth", 1);
        // Month name and month number are set as a pair, the first month being entry 0 of timing_
        // and number 1. With no calendar timing_ is empty, and value(0) then gives an empty text
        // instead of failing.
        moves->setValue(r, "mth", timing_.value(0).left(3));
        for (const char* f : {"qnt", "ave", "amt"})
            moves->setValue(r, QString::fromLatin1(f), 0.0);
        moves->setValue(r, "ratid", 0);
        return true;
    });
    moves->setDeleteHook([this](int r) { markMovementDeleted(s_.db, toInt(moves->value(r, "mnum"))); });
    connect(moves, &ui::GridEditor::cellEntered, this, [this](int r, int c) { moveCellEntered(r, c); });

    fed->setIdField("tnum");
    fed->setDeletedField("ldelete");
    fed->setChangedField("chg");
    // Position 1 is ttrad, here the feeding enterprise-year, and 11 is tyear. In the transfers
    // filter below, the enterprise-year stands at 9 instead, because position 1 holds the account
    // there.
    fed->setFilter([this](const ui::GridRow& r) { return r.at(1).toInt() == entYear_ && r.at(11).toInt() == year_; });
    fed->setSetupHook([this](int r, int) {
        fillDefault(fed, r, defaultFed());
        return true;
    });
    // Fed-out lines draw their numbers from nextMove_ like ordinary movements, which is why they
    // are marked deleted by the same function. Transfers have their own counter and their own
    // deletion call.
    fed->setDeleteHook([this](int r) { markMovementDeleted(s_.db, toInt(fed->value(r, "tnum"))); });

    transfers->setIdField("tnum");
    transfers->setDeletedField("ldelete");
    transfers->setChangedField("chg");
    transfers->setFilter([this](const ui::GridRow& r) { return r.at(9).toInt() == entYear_ && r.at(11).toInt() == year_; });
    transfers->setDefaultRow([this] { return defaultTransfer(); });
    transfers->setSetupHook([this](int r, int) {
        fillDefault(transfers, r, defaultTransfer());
        return true;
    });
    // A livestock transfer is removed by giving it no head; produce transfers
    // are deleted as movement lines are.
    transfers->setDeletable(crop);
    transfers->setDeleteHook([this](int r) { markTransferDeleted(s_.db, toInt(transfers->value(r, "tnum"))); });

    for (ui::GridEditor* g : {moves, fed, transfers}) {
        g->bindScreen(this);
        connect(g, &ui::GridEditor::cellEntered, this, [this, g](int, int c) {
            // On the movements page the rations list goes away when the ledger or number column is
            // entered and stays up in the others, so it can be reached from the description.
            // Entering any cell of the other two grids hides it.
            if (g != moves || c == MLedger || c == MNumber) {
                rationLabel->hide();
                rationList->hide();
            }
        });
    }
}

// Copies by position, so the row must follow the field order of the grid it is meant for. The
// shorter of the two sets the end, and fields beyond it keep their contents.
void MovementsScreen::fillDefault(ui::GridEditor* g, int row, const ui::GridRow& r)
{
    for (int i = 0; i < g->fields().size() && i < r.size(); ++i)
        g->setValue(row, g->fields().at(i), r.at(i));
}

// A ready line on the Deaths ledger in the first month. Each call uses up a movement number even
// if the line is later left untouched, so gaps in the numbering are normal. The positions follow
// kMoveFields, and the changed mark in the last one starts false so that save skips the line until
// it is edited.
ui::GridRow MovementsScreen::defaultMove()
{
    MoveLine l;
    l.num = nextMove_++;
    l.code = Deaths;
    l.word = ledgerWord(type_, Deaths, false, rationsWord_);
    l.account = AccountId(account_);
    l.entYear = EntYearId(entYear_);
    l.year = year_;
    ui::GridRow r = moves->blankRow();
    r[0] = l.num;
    r[1] = l.code;
    r[2] = entYear_;
    r[3] = account_;
    r[4] = false;
    r[5] = 0.0;
    r[6] = 0;
    r[7] = l.word;
    r[8] = QString();
    r[9] = 0.0;
    r[10] = 0.0;
    r[11] = timing_.value(0).left(3);
    r[12] = 1;
    r[13] = year_;
    r[14] = QString();
    r[15] = 0;
    r[16] = false;
    return r;
}

// The values stand in kFedFields order. The number comes from the movement counter, and source,
// receiver and receiving account start at 0, meaning not picked yet.
ui::GridRow MovementsScreen::defaultFed()
{
    return {nextMove_++, entYear_, 0, QString::fromLatin1(kNewSubclass), 0, 0, QString(), 0.0, 0.0, 0.0, false, year_, false};
}

// The values stand in kTransferFields order, with the account second and the enterprise-year
// tenth. Its counter is nextTransfer_, separate from the one movements and fed-out lines share.
ui::GridRow MovementsScreen::defaultTransfer()
{
    return {nextTransfer_++, account_, 0, QString::fromLatin1(kNewSubclass), 0, QString(), 0.0, 0.0, 0.0, entYear_, false, year_, false};
}

// Reads the row by the positions of kMoveFields. Position 11, the month's name, is left out
// because the number at 12 decides, and so is the changed mark at 16, which save tests on the grid
// itself.
MoveLine MovementsScreen::moveLine(int r) const
{
    const ui::GridRow& v = moves->rows().at(r);
    MoveLine l;
    l.num = v[0].toInt();
    l.code = v[1].toInt();
    l.entYear = EntYearId(v[2].toInt());
    l.account = AccountId(v[3].toInt());
    l.deleted = v[4].toBool();
    l.qnt = v[5].toDouble();
    l.sub = SubclassId(v[6].toInt());
    l.word = v[7].toString();
    l.subName = v[8].toString();
    l.price = v[9].toDouble();
    l.total = v[10].toDouble();
    l.month = v[12].toInt();
    l.year = v[13].toInt();
    l.descp = v[14].toString();
    l.ratid = v[15].toInt();
    return l;
}

// Writes back what the column rules may alter. Number, enterprise-year, year, month and deleted
// mark are not written, so a rule that touched them in the line would have no effect on the row.
void MovementsScreen::putMoveLine(int r, const MoveLine& l)
{
    moves->setValue(r, "nglid", l.code);
    moves->setValue(r, "lname", l.word);
    moves->setValue(r, "sub", l.sub.value);
    moves->setValue(r, "sname", l.subName);
    moves->setValue(r, "descp", l.descp);
    moves->setValue(r, "qnt", l.qnt);
    moves->setValue(r, "ave", l.price);
    moves->setValue(r, "amt", l.total);
    moves->setValue(r, "trad", l.account.value);
    moves->setValue(r, "ratid", l.ratid);
}

FedLine MovementsScreen::fedLine(int r) const
{
    const ui::GridRow& v = fed->rows().at(r);
    FedLine l;
    l.num = v[0].toInt();
    l.feeder = EntYearId(v[1].toInt());
    l.source = SubclassId(v[2].toInt());
    l.sourceName = v[3].toString();
    l.receiver = EntYearId(v[4].toInt());
    l.receiverAccount = AccountId(v[5].toInt());
    l.receiverName = v[6].toString();
    l.qnt = v[7].toDouble();
    l.perUnit = v[8].toDouble();
    l.total = v[9].toDouble();
    l.deleted = v[10].toBool();
    l.year = v[11].toInt();
    return l;
}

// Only the three figures go back, since the fed-out rules change nothing else through the line.
// Picked names and ids are written to the row directly by their own columns.
void MovementsScreen::putFedLine(int r, const FedLine& l)
{
    fed->setValue(r, "tqnt", l.qnt);
    fed->setValue(r, "tave", l.perUnit);
    fed->setValue(r, "tamt", l.total);
}

// Reads the row by the positions of kTransferFields. Unlike a fed-out row, position 1 is the
// account here, and the enterprise-year comes from position 9.
TransferLine MovementsScreen::transferLine(int r) const
{
    const ui::GridRow& v = transfers->rows().at(r);
    TransferLine l;
    l.num = v[0].toInt();
    l.account = AccountId(v[1].toInt());
    l.from = SubclassId(v[2].toInt());
    l.fromName = v[3].toString();
    l.to = SubclassId(v[4].toInt());
    l.toName = v[5].toString();
    l.qnt = v[6].toDouble();
    l.perUnit = v[7].toDouble();
    l.total = v[8].toDouble();
    l.entYear = EntYearId(v[9].toInt());
    l.deleted = v[10].toBool();
    l.year = v[11].toInt();
    return l;
}

void MovementsScreen::putTransferLine(int r, const TransferLine& l)
{
    transfers->setValue(r, "tqnt", l.qnt);
    transfers->setValue(r, "tave", l.perUnit);
    transfers->setValue(r, "tamt", l.total);
}

} // namespace tv::trading::screens
