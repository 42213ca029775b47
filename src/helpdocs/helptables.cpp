/*
 * Holds the SQL behind the help browsers, the help prints and the authoring screens. Table and
 * field names are pasted into the statements, so they pass through table() and field() first,
 * while values are bound. The concept table lacks the second title and position, and
 * hasSecondTitle() decides wherever that matters. Re-ordering runs in three steps: buildOrder()
 * reads a list, moveUp() and moveDown() change it in memory, and saveOrder() writes it.
 */
#include "helpdocs/helptables.h"

#include "store/database.h"
#include "store/error.h"
#include "store/schema.h"
#include "store/tabledef.h"

namespace tv::helpdocs {

namespace {

// Table and field names are ours; refuse anything else rather than paste it.
QString table(const QString& t)
{
    if (t != QLatin1String(kDocu) && t != QLatin1String(kDocuGbr) && t != QLatin1String(kConcept))
        throw Error(QStringLiteral("Internal error: %1 is not a help table.").arg(t));
    return t;
}

// Checks the name alone, not whether the table has it: chead2 and norder2 pass for concept too, so
// a caller must not pair them with that table.
QString field(const QString& f)
{
    static const QStringList known{"chead", "chead2", "norder", "norder2"};
    if (!known.contains(f))
        throw Error(QStringLiteral("Internal error: %1 is not a help field.").arg(f));
    return f;
}

QString columns(const QString& t)
{
    return hasSecondTitle(t) ? QStringLiteral("docid, chead, chead2, dname, norder, norder2, mmenu")
                             : QStringLiteral("docid, chead, dname, norder, mmenu");
}

} // namespace

bool hasSecondTitle(const QString& t) { return t != QLatin1String(kConcept); }

// A value that does not read as a number gives 0, and listPages() then lists just the pages whose
// mmenu is 0.
int editionOf(store::Database& db) { return db.scalar(QStringLiteral("SELECT menu FROM general LIMIT 1")).toInt(); }

// With edition 2, pages with mmenu 0 or 2 are listed and one with mmenu 3 is left out.
QList<PageTitle> listPages(store::Database& sys, const QString& t, const QString& titleField, const QString& orderField, int edition)
{
    QList<PageTitle> out;
    const auto rows = sys.rows(QStringLiteral("SELECT docid, %1 AS title FROM %2 WHERE mmenu=0 OR mmenu=? ORDER BY %3, rid")
                                   .arg(field(titleField), table(t), field(orderField)),
                               {edition});
    for (const QVariantMap& r : rows)
        out << PageTitle{r.value("title").toString(), r.value("docid").toInt()};
    return out;
}

// The loop runs on after a match, which is what lets the last one win: with "Loans" as page 4 and
// "Loans " as page 9, choosing "Loans" gives 9.
int pageOfTitle(const QList<PageTitle>& list, const QString& chosen)
{
    const QString want = chosen.trimmed();
    int found = 0;
    for (const PageTitle& p : list)
        if (p.title.trimmed() == want)
            found = p.docid;
    return found;
}

std::optional<PageFields> readPage(store::Database& sys, const QString& t, int docid)
{
    const auto rows = sys.rows(QStringLiteral("SELECT %1 FROM %2 WHERE docid=? ORDER BY rid LIMIT 1").arg(columns(t), table(t)), {docid});
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantMap& r = rows.first();
    PageFields f;
    f.chead = r.value("chead").toString();
    // For concept the row has no chead2 or norder2, so these come out as an empty text and 0.
    // savePages() leaves both out again for that table.
    f.chead2 = r.value("chead2").toString();
    f.dname = r.value("dname").toString();
    f.norder = r.value("norder").toInt();
    f.norder2 = r.value("norder2").toInt();
    f.mmenu = r.value("mmenu").toInt();
    return f;
}

QList<QVariantMap> printRows(store::Database& sys, const QString& t, int docid)
{
    return sys.rows(QStringLiteral("SELECT %1 FROM %2 WHERE docid=? ORDER BY rid").arg(columns(t), table(t)), {docid});
}

QList<QVariantMap> printAllRows(store::Database& sys, const QString& t, const QString& orderField)
{
    if (orderField.isEmpty())
        return sys.rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY rid").arg(columns(t), table(t)));
    return sys.rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3, rid").arg(columns(t), table(t), field(orderField)));
}

int lastPageNo(store::Database& sys, const QString& t)
{
    return sys.scalar(QStringLiteral("SELECT coalesce(max(docid), 0) FROM %1").arg(table(t))).toInt();
}

int savePages(store::Database& sys, const QString& t, const QMap<int, PageFields>& pages)
{
    int written = 0;
    store::Transaction tr(sys, store::Transaction::LeavesChangeFlag);
    for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
        const PageFields& f = it.value();
        QVariantMap v{{"chead", f.chead}, {"dname", f.dname}, {"norder", f.norder}, {"mmenu", f.mmenu}};
        if (hasSecondTitle(t)) {
            v.insert("chead2", f.chead2);
            v.insert("norder2", f.norder2);
        }
        // Goes by page number, not by row: if two rows share a number, both are updated and both
        // are counted. A number without a row writes nothing.
        for (const QVariantMap& r : sys.rows(QStringLiteral("SELECT rid FROM %1 WHERE docid=?").arg(table(t)), {it.key()})) {
            sys.update(store::sysdataTable(t), r.value("rid").toLongLong(), v);
            ++written;
        }
    }
    tr.commit();
    return written;
}

int newPage(store::Database& sys, const QString& t)
{
    store::Transaction tr(sys, store::Transaction::LeavesChangeFlag);
    // The number is taken inside the same transaction as the insert. If the largest is 41 the page
    // becomes 42, and in an empty table it becomes 1.
    const int docid = lastPageNo(sys, t) + 1;
    const QString none = QStringLiteral("");
    QVariantMap v{{"docid", docid}, {"chead", none}, {"dname", none}, {"norder", 0}, {"mmenu", 0}};
    if (hasSecondTitle(t)) {
        v.insert("chead2", none);
        v.insert("norder2", 0);
    }
    sys.insert(store::sysdataTable(t), v);
    tr.commit();
    return docid;
}

// Unlike listPages() this has no edition filter. saveOrder() numbers just the entries it is given,
// so pages left out here would keep old positions that clash with the new ones.
QList<OrderEntry> buildOrder(store::Database& sys, const QString& t, const QString& titleField, const QString& orderField)
{
    QList<OrderEntry> out;
    const auto rows = sys.rows(QStringLiteral("SELECT docid, %1 AS title, %2 AS pos FROM %3 ORDER BY %2, rid")
                                   .arg(field(titleField), field(orderField), table(t)));
    for (const QVariantMap& r : rows)
        out << OrderEntry{r.value("docid").toInt(), r.value("pos").toInt(), store::cutText(r.value("title").toString(), 40)};
    return out;
}

// An index of -1, as from a list with no selection, is refused like the top entry.
bool moveUp(QList<OrderEntry>& list, int i)
{
    if (i <= 0 || i >= list.size())
        return false;
    list.swapItemsAt(i, i - 1);
    return true;
}

bool moveDown(QList<OrderEntry>& list, int i)
{
    if (i < 0 || i + 1 >= list.size())
        return false;
    list.swapItemsAt(i, i + 1);
    return true;
}

// Positions come from the place in the list, not from orderid: pages 5, 3 and 9 in that order get
// 1, 2 and 3, closing any gaps.
void saveOrder(store::Database& sys, const QString& t, const QString& orderField, const QList<OrderEntry>& list)
{
    store::Transaction tr(sys, store::Transaction::LeavesChangeFlag);
    for (int i = 0; i < list.size(); ++i)
        sys.exec(QStringLiteral("UPDATE %1 SET %2=? WHERE docid=?").arg(table(t), field(orderField)), {i + 1, list[i].docid});
    tr.commit();
}

void copyDocuToGbr(store::Database& sys)
{
    // The commit follows both statements, so an INSERT that throws never reaches it with the table
    // emptied. rid is not copied; the rows are read in docu's stored order because the lists use
    // rid to settle equal positions.
    store::Transaction tr(sys, store::Transaction::LeavesChangeFlag);
    sys.exec(QStringLiteral("DELETE FROM docugbr"));
    sys.exec(QStringLiteral("INSERT INTO docugbr (docid, dname, norder, chead, mmenu, norder2, chead2) "
                            "SELECT docid, dname, norder, chead, mmenu, norder2, chead2 FROM docu ORDER BY rid"));
    tr.commit();
}

} // namespace tv::helpdocs
