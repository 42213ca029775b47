// Change Base Year on the demonstration set: the whole plan moves five years
// on, and every plan year keeps its figures.
#include "../backups/backup_support.h"
#include "businesssetup/enterprisearea.h"
#include "helpdocs/screens/utilities.h"
#include "sessionfixture.h"
#include "trading/recalc.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QLineEdit>

using namespace tv;
using tv::helpdocs::screens::UtilitiesScreen;

namespace {

int firstYear(store::Database& db) { return db.scalar("SELECT firstyear FROM general").toInt(); }

// The figures of each plan year, named by the year's place in the plan.
QStringList figuresByPlanYear(store::Database& db)
{
    {
        // The trading figures are recalculated and committed before being read, so the list
        // reflects the plan as it stands now. Calling this function therefore writes to the
        // database.
        store::Transaction t(db);
        trading::recalculateTrading(db, trading::RecalcOptions::afterImportOrCopy());
        t.commit();
    }
    const int first = firstYear(db);
    QStringList out;
    for (const QVariantMap& e : db.rows("SELECT entid, entone, nyear FROM ent ORDER BY rid"))
        out << QString("area %1/%2 = %3")
                   .arg(e["entone"].toInt())
                   .arg(e["nyear"].toInt() - first)
                   .arg(businesssetup::enterpriseArea(db, e["entid"].toInt()), 0, 'f', 4);
    for (const char* table : {"trad", "tradpl"})
        for (QVariantMap r : db.rows(QString("SELECT * FROM %1 ORDER BY rid").arg(table))) {
            // The row id goes because it identifies a record, not a figure; a rewritten row with
            // equal figures must still match.
            r.remove("rid");
            r["nyear"] = r["nyear"].toInt() - first;
            QStringList cells;
            for (auto it = r.cbegin(); it != r.cend(); ++it)
                cells << it.key() + "=" + it.value().toString();
            out << QString(table) + ": " + cells.join('|');
        }
    return out;
}

void unlock(UtilitiesScreen& w)
{
    const QStringList code{"5", "1", "7", "3"};
    // Setting the text does not move the focus, so each box is left explicitly, in order, as a
    // user tabbing through would do.
    for (int k = 0; k < 4; ++k) {
        w.codeBox[k]->setText(code[k]);
        w.leaveBox(k);
    }
}

} // namespace

TEST(ChangeBaseYear, AskedFirstThenThePlanMovesWholeAndKeepsItsFigures)
{
    test::SessionFixture f;
    // The recorder answers no at first, so the first call below must stop at its question.
    test::MessageRecorder msgs(false);
    const QStringList before = figuresByPlanYear(f.s.db);
    // Guards the final comparison, which two nearly empty lists would also pass.
    ASSERT_GT(before.size(), 20);
    // Taken after the figures, because their recalculation commits and would otherwise show up as
    // a difference.
    const QStringList stored = test::contents(f.s.db);
    // A second snapshot without general.num46, the one column left out when the safety copy is
    // compared.
    const QStringList storedButFlag = test::contents(f.s.db, {"general.num46"});
    const int first = firstYear(f.s.db);
    const QString start = f.s.db.scalar("SELECT yrstartdate FROM general").toString();
    // Assets without a sale date are counted beforehand: adding five years to no date must not
    // produce one.
    const int openDates = f.s.db.scalar("SELECT count(*) FROM assets WHERE dsaledate IS NULL OR dsaledate=''").toInt();

    UtilitiesScreen w(f.s);
    unlock(w);
    ASSERT_TRUE(w.unlocked());
    EXPECT_FALSE(w.changeBaseYear());
    EXPECT_EQ(msgs.messages.last().kind, ui::MessageKind::Question);
    EXPECT_EQ(test::contents(f.s.db), stored);
    EXPECT_TRUE(QDir(f.pf.root()).entryList({"SAFETY*"}, QDir::Dirs).isEmpty());

    msgs.answer(true);
    ASSERT_TRUE(w.changeBaseYear()) << msgs.last().toStdString();
    const QStringList safety = QDir(f.pf.root()).entryList({"SAFETY*"}, QDir::Dirs);
    ASSERT_EQ(safety.size(), 1);
    // The copy must hold the plan as it was before the move, so it is compared with the earlier
    // snapshot and not with the live database.
    EXPECT_EQ(test::contentsOf(f.pf.path(safety.first() + "/data.db"), {"general.num46"}), storedButFlag);

    EXPECT_EQ(firstYear(f.s.db), first + 5);
    EXPECT_EQ(f.s.db.scalar("SELECT yrstartdate FROM general").toString(), QDate::fromString(start, Qt::ISODate).addYears(5).toString(Qt::ISODate));
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM nominal WHERE nyear<>?", {first + 5}).toInt(), 0) << "chart rows take the new first year";
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM ent WHERE nyear<? OR nyear>(SELECT lastyear FROM general)", {first + 5}).toInt(), 0);
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM assets WHERE dsaledate IS NULL OR dsaledate=''").toInt(), openDates) << "no date stays none";
    EXPECT_EQ(figuresByPlanYear(f.s.db), before);
}
