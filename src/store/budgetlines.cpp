#include "store/budgetlines.h"
#include "store/bulkinsert.h"
#include "store/schema.h"

#include "store/database.h"
#include "store/error.h"
#include "store/plancalendar.h"
#include "store/rowcursor.h"
#include "store/sequence.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariantMap>

#include <algorithm>

namespace tv::store {

namespace {
const QString kFields = QStringLiteral("num, nglid, npr, nyear, entid, nband, descp, qnt, amt, nmth, paddid, nca, ldelete");

// Most lines of a plan repeat the description of the line before: the text
// is shared with it rather than decoded and held again.
BudgetLine lineFrom(const RowCursor& q, QByteArray& lastText, QString& lastDescp)
{
    BudgetLine l;
    l.rid = q.integer(0);
    l.num = int(q.integer(1));
    l.nglid = int(q.integer(2));
    l.npr = q.number(3);
    l.nyear = int(q.integer(4));
    l.entid = int(q.integer(5));
    l.nband = int(q.integer(6));
    if (const QByteArrayView bytes = q.bytes(7); bytes.isNull()) {
        l.descp = q.text(7);
    } else if (!lastDescp.isNull() && bytes == QByteArrayView(lastText)) {
        l.descp = lastDescp;
    } else {
        l.descp = q.text(7);
        lastText = bytes.toByteArray();
        lastDescp = l.descp;
    }
    l.qnt = q.number(8);
    l.amt = q.number(9);
    l.nmth = int(q.integer(10));
    l.paddid = int(q.integer(11));
    l.nca = int(q.integer(12));
    l.ldelete = q.integer(13) != 0;
    return l;
}

// Plans hold a hundred thousand lines: they are read straight through SQLite.
QList<BudgetLine> load(Database& db, const QString& where, const QVariantList& binds)
{
    RowCursor q(db, QStringLiteral("SELECT rid, %1 FROM items %2 ORDER BY rid").arg(kFields, where), binds);
    // No count first: it would read the table's index whole besides the
    // table. A line moves as its bytes when the list grows.
    QList<BudgetLine> out;
    QByteArray lastText;
    QString lastDescp;
    while (q.next())
        out.append(lineFrom(q, lastText, lastDescp));
    return out;
}

QVariantMap valuesOf(const BudgetLine& l)
{
    return {{"num", l.num},       {"nglid", l.nglid}, {"npr", l.npr},   {"nyear", l.nyear},
            {"entid", l.entid},   {"nband", l.nband}, {"descp", l.descp}, {"qnt", l.qnt},
            {"amt", l.amt},       {"nmth", storedTimingCode(l.nmth)}, {"paddid", l.paddid},
            {"nca", l.nca},       {"ldelete", l.ldelete}};
}
} // namespace

QList<int> BudgetLine::months() const { return timingMonths(nmth); }
double BudgetLine::yearAmount() const { return amt * timingMultiplier(nmth); }

bool isTimingCode(int code) { return code >= 1 && code <= 16; }
int storedTimingCode(int code) { return isTimingCode(code) ? code : 1; }

namespace {
// Every line of the plan as last read, and the change count it was read under.
struct KeptLines {
    quint64 readAt = 0;
    QList<BudgetLine> lines;
    QList<qint64> written; // rows written since, taken in at the next look
};
KeptLines& keptLines()
{
    static KeptLines k;
    return k;
}

quint64& wholeReads()
{
    static quint64 n = 0;
    return n;
}

// The rows written since the lines were kept, read again by themselves and
// put back in their places (the list is in stored order, by rid).
void takeWritten(Database& db, KeptLines& k)
{
    if (k.written.isEmpty())
        return;
    const quint64 at = k.readAt;
    k.readAt = 0; // a failure here leaves the lines to be read again
    QHash<qint64, BudgetLine> now;
    for (const BudgetLine& l : load(db, QStringLiteral("WHERE rid IN (SELECT value FROM json_each(?))"), {jsonNumbers(k.written)}))
        now.insert(l.rid, l);
    QList<BudgetLine>& lines = k.lines;
    auto byRid = [](const BudgetLine& l, qint64 rid) { return l.rid < rid; };
    for (qint64 rid : std::as_const(k.written)) {
        const auto place = std::lower_bound(lines.cbegin(), lines.cend(), rid, byRid);
        const qsizetype i = place - lines.cbegin();
        const bool kept = place != lines.cend() && place->rid == rid;
        const auto row = now.constFind(rid);
        if (row == now.cend()) {
            if (kept)
                lines.removeAt(i);
        } else if (kept) {
            lines[i] = *row;
        } else {
            lines.insert(i, *row);
        }
    }
    k.written.clear();
    k.readAt = at;
}

// The kept lines when they are current, the rows written since taken in.
KeptLines* currentKept(Database& db)
{
    KeptLines& k = keptLines();
    if (k.readAt == 0 || k.readAt != db.changeCount())
        return nullptr;
    takeWritten(db, k);
    return &k;
}
} // namespace

QList<BudgetLine> loadBudgetLines(Database& db)
{
    // Every line of the plan is read once per state of the data set; the
    // copies handed out share the one list until changed.
    if (const KeptLines* k = currentKept(db))
        return k->lines;
    KeptLines& k = keptLines();
    const quint64 now = db.changeCount();
    k.readAt = 0;
    k.written.clear();
    k.lines = load(db, QString(), {});
    ++wholeReads();
    k.readAt = now;
    return k.lines;
}

quint64 budgetLineReads() { return wholeReads(); }

std::optional<QList<BudgetLine>> currentBudgetLines(Database& db)
{
    if (const KeptLines* k = currentKept(db))
        return k->lines;
    return std::nullopt;
}

void keepLinesWritten(Database& db, quint64 before, const QList<qint64>& rids)
{
    // The rows are read when the lines are next looked at: a writer whose
    // lines nobody looks at again before the next change reads nothing.
    KeptLines& k = keptLines();
    if (k.readAt == 0 || k.readAt != before)
        return;
    k.readAt = 0;
    k.written += rids;
    k.readAt = db.changeCount();
}

QList<BudgetLine> loadBudgetLines(Database& db, int year)
{
    return load(db, QStringLiteral("WHERE nyear=? AND coalesce(ldelete,0)=0"), {year});
}

std::optional<BudgetLine> findBudgetLine(Database& db, int num)
{
    const QList<BudgetLine> found = load(db, QStringLiteral("WHERE num=?"), {num});
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

int nextBudgetLineNum(Database& db) { return nextId(db, QStringLiteral("items"), QStringLiteral("items"), QStringLiteral("num")); }

void insertBudgetLines(Database& db, QList<BudgetLine>& lines)
{
    int unnumbered = 0;
    for (const BudgetLine& l : lines)
        unnumbered += l.num <= 0 ? 1 : 0;
    Transaction t(db);
    if (unnumbered > 0) {
        int next = nextBudgetLineNum(db);
        for (BudgetLine& l : lines)
            if (l.num <= 0)
                l.num = next++;
        db.exec(QStringLiteral("UPDATE counter SET nprevno=max(nprevno, ?) WHERE cfilename='items'"), {next});
    }
    const QStringList cols = kFields.split(QStringLiteral(", "));
    BulkInsert bulk(db, businessTable(QStringLiteral("items")), cols);
    for (BudgetLine& l : lines) {
        l.nmth = storedTimingCode(l.nmth);
        bulk.add({l.num, l.nglid, l.npr, l.nyear, l.entid, l.nband, l.descp, l.qnt, l.amt, l.nmth, l.paddid, l.nca, l.ldelete});
    }
    t.commit();
}

qint64 insertBudgetLine(Database& db, BudgetLine& line)
{
    if (line.num <= 0)
        line.num = nextBudgetLineNum(db);
    line.nmth = storedTimingCode(line.nmth);
    line.rid = db.insert(QStringLiteral("items"), valuesOf(line));
    return line.rid;
}

void updateBudgetLine(Database& db, const BudgetLine& line)
{
    qint64 rid = line.rid;
    if (rid <= 0) {
        const QVariant found = db.scalar(QStringLiteral("SELECT rid FROM items WHERE num=?"), {line.num});
        if (!found.isValid())
            throw Error(QStringLiteral("Budget line %1 is no longer stored.").arg(line.num));
        rid = found.toLongLong();
    }
    db.update(QStringLiteral("items"), rid, valuesOf(line));
}

QHash<int, BudgetLine> findBudgetLines(Database& db, const QSet<int>& nums)
{
    QHash<int, BudgetLine> out;
    if (nums.isEmpty())
        return out;
    QList<BudgetLine> found;
    if (const KeptLines* k = currentKept(db)) {
        found = k->lines; // nothing changed since every line was read
    } else {
        // Only these lines, in one statement, through the index on num.
        found = load(db, QStringLiteral("WHERE num IN (SELECT value FROM json_each(?))"), {jsonNumbers(nums)});
    }
    for (const BudgetLine& l : std::as_const(found))
        if (nums.contains(l.num) && !out.contains(l.num))
            out.insert(l.num, l);
    return out;
}

namespace {
// One statement prepared once and run for each set of values.
class Repeated {
public:
    Repeated(Database& db, const QString& sql) : db_(db), sql_(sql), q_(db.handle())
    {
        if (!q_.prepare(sql))
            throw databaseError(db.path(), q_.lastError(), sql);
    }
    void run(const QVariantList& binds)
    {
        for (int i = 0; i < binds.size(); ++i)
            q_.bindValue(i, binds[i]);
        if (!q_.exec())
            throw databaseError(db_.path(), q_.lastError(), sql_);
    }

private:
    Database& db_;
    QString sql_;
    QSqlQuery q_;
};
} // namespace

void updateBudgetLines(Database& db, const QList<BudgetLine>& lines)
{
    if (lines.isEmpty())
        return;
    const TableDef& def = businessTable(QStringLiteral("items"));
    const QStringList cols = kFields.split(QStringLiteral(", "));
    Repeated update(db, QStringLiteral("UPDATE items SET %1=? WHERE rid=?").arg(cols.join(QStringLiteral("=?, "))));
    for (const BudgetLine& l : lines) {
        if (l.rid <= 0)
            throw Error(QStringLiteral("Budget line %1 is no longer stored.").arg(l.num));
        const QVariantMap values = valuesOf(l);
        QVariantList binds;
        for (const QString& c : cols)
            binds << normalise(*def.column(c), values.value(c));
        binds << l.rid;
        update.run(binds);
    }
}

void markBudgetLinesDeleted(Database& db, const QList<int>& nums)
{
    if (nums.isEmpty())
        return;
    Repeated mark(db, QStringLiteral("UPDATE items SET ldelete=1 WHERE num=?"));
    for (int num : nums)
        mark.run({num});
}

bool markBudgetLineDeleted(Database& db, int num)
{
    QSqlQuery q = db.exec(QStringLiteral("UPDATE items SET ldelete=1 WHERE num=?"), {num});
    return q.numRowsAffected() > 0;
}

void removeDeletedBudgetLines(Database& db)
{
    // The marked lines go from the kept list too, when it is current.
    KeptLines* k = currentKept(db);
    db.pack(QStringLiteral("items"));
    if (k) {
        k->lines.removeIf([](const BudgetLine& l) { return l.ldelete; });
        k->readAt = db.changeCount();
    }
}

InterestRows loadInterestRows(Database& db)
{
    InterestRows r;
    QSqlQuery q = db.exec(QStringLiteral("SELECT num3, num5, firstyear FROM general ORDER BY rid LIMIT 1"));
    if (q.next()) {
        r.overdraftRow = q.value(0).toInt();
        r.creditRow = q.value(1).toInt();
        r.firstYear = q.value(2).toInt();
    }
    return r;
}

bool isComputedInterestLine(const InterestRows& r, int nglid, int nyear, int nmth)
{
    if (nglid <= 0 || (nglid != r.overdraftRow && nglid != r.creditRow))
        return false;
    const int code = storedTimingCode(nmth);
    return nyear > r.firstYear && code >= 1 && code <= 12;
}

void refuseComputedInterestLine(Database& db, const BudgetLine& l)
{
    refuseComputedInterestLine(db, loadInterestRows(db), l);
}

void refuseComputedInterestLine(Database& db, const InterestRows& r, const BudgetLine& l)
{
    if (!isComputedInterestLine(r, l.nglid, l.nyear, l.nmth))
        return;
    const QString row =
        db.scalar(QStringLiteral("SELECT cname FROM nominal WHERE nglid = ? ORDER BY rid LIMIT 1"), {l.nglid}).toString();
    throw Error(computedInterestMessage(row.trimmed().isEmpty() ? QString::number(l.nglid) : row, l.nyear));
}

QString computedInterestMessage(const QString& rowName, int year)
{
    return QStringLiteral("The interest on \"%1\" is worked out month by month for every year after the base year, "
                          "so a line of one month cannot be entered on it in %2. Use a quarterly or "
                          "\"All mths\" timing, or another row.")
        .arg(rowName.trimmed())
        .arg(year);
}

} // namespace tv::store
