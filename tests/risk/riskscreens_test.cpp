// The unattended screens of the risk-data import and the chain's target.
#include "risk/riskfiles.h"
#include "risk/screens/unattended.h"
#include "sessionfixture.h"
#include "ui/backdrop.h"
#include "ui/registry.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tv;

TEST(RiskScreens, SheepScreenNamesItsFileAndHasNoBrowseButton)
{
    test::SessionFixture f;
    const auto w = risk::screens::makeUnattended(f.s, "getsheep5");
    EXPECT_EQ(w->windowTitle(), "Retrieve sheep data");
    EXPECT_EQ(w->label->text(), "( File named \"importsheep.txt\" )");
    // The file name is fixed, so the screen must offer no way to choose another.
    for (QPushButton* b : w->findChildren<QPushButton*>())
        EXPECT_FALSE(b->text().contains("Browse"));
    EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(w->progress->isReadOnly());
    // The same factory serves the later steps, and the target's name decides the label.
    EXPECT_EQ(risk::screens::makeUnattended(f.s, "getsheep4")->label->text(), "Combining numbers and weights");
}

TEST(RiskScreens, TheChainRunsItsScreensInTurnAndEndsWithASummary)
{
    test::SessionFixture f;
    test::MessageRecorder messages;
    bool backdropUnderSummary = false;
    // The backdrop has to be looked for while the summary is being shown; once openTarget returns
    // it would be too late. The hook also fills the recorder, so lastTitle() and last() work as
    // elsewhere.
    ui::setMessageHook([&](const ui::Message& m) {
        messages.messages << m;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<ui::Backdrop*>(w) && w->isVisible())
                backdropUnderSummary = true;
        return false;
    });
    // With a diameter set, the sheep line must report a missing file and not a skipped step.
    f.s.db.exec("UPDATE general SET num37 = 19");
    QDir(f.s.folder.root()).mkpath("AUTOENTRY");
    // Two crops and one year give 2 yield rows. The prices are 2 x 10,000 for the crops and
    // 140,000 for the sheep enterprise, 160,000 in all.
    test::writeText(risk::autoentryFile(f.s.folder.root(), "importyields.csv"), "h\nh\n,,1,2\n,,1,3\n,2001,2,3\n");
    ASSERT_TRUE(ui::openTarget("importsheep", f.s, nullptr));
    // One message for the whole chain: a step that fails, as the sheep step does here, must not
    // stop to report on its own.
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.lastTitle(), "Import risk data");
    EXPECT_TRUE(backdropUnderSummary);
    const QStringList lines = messages.last().split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("Sheep data not loaded")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "Yields: 2 rows loaded.");
    EXPECT_TRUE(lines[2].startsWith("Price runs: 160000 rows")) << lines[2].toStdString();
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM yield").toInt(), 2);
}
