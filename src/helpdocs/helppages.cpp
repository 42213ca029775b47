/*
 * Reads one screen-help page from the table that suits the country and writes back its text. The
 * HelpPage that readHelpPage() returns carries the rid and the text as read, and
 * saveHelpPageText() needs both to find the row and to notice a change made meanwhile.
 */
#include "helpdocs/helppages.h"

#include "store/database.h"
#include "store/error.h"
#include "store/schema.h"

namespace tv::helpdocs {

// Only trailing spaces are ignored: "GB  " is British, "gb" and " GB" are not.
bool isBritish(const QString& country)
{
    QString c = country;
    while (!c.isEmpty() && c.back().isSpace())
        c.chop(1);
    return c == QLatin1String("GB");
}

QString screenHelpTable(const QString& country)
{
    return isBritish(country) ? QStringLiteral("docugbr") : QStringLiteral("docu");
}

HelpPage readHelpPage(store::Database& sys, const QString& country, int docid)
{
    HelpPage p;
    p.table = screenHelpTable(country);
    p.docid = docid;
    // The table name is one of our two fixed names, never user text.
    const auto found = sys.rows(QStringLiteral("SELECT rid, dname FROM %1 WHERE docid=? ORDER BY rid LIMIT 1").arg(p.table), {docid});
    if (!found.isEmpty()) {
        p.rid = found.first().value(QStringLiteral("rid")).toLongLong();
        p.text = found.first().value(QStringLiteral("dname")).toString();
    }
    return p;
}

// After Saved, page still holds the old text, so a caller must read the page again before saving a
// second change, or it gets Conflict.
SaveResult saveHelpPageText(store::Database& sys, const HelpPage& page, const QString& text)
{
    if (!page.exists())
        return SaveResult::NoPage;
    const store::TableDef& def = store::sysdataTable(page.table);
    store::Transaction t(sys, store::Transaction::LeavesChangeFlag);
    const auto now = sys.rows(QStringLiteral("SELECT dname FROM %1 WHERE rid=?").arg(def.name), {page.rid});
    if (now.isEmpty())
        return SaveResult::NoPage;
    // Someone else rewrote the page while it was open: theirs is kept.
    if (now.first().value(QStringLiteral("dname")).toString() != page.text)
        return SaveResult::Conflict;
    sys.update(def, page.rid, {{QStringLiteral("dname"), text}});
    t.commit();
    return SaveResult::Saved;
}

} // namespace tv::helpdocs
