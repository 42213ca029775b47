/*
 * Draws a random year and a random price run between bounds shown in editable boxes, and pauses
 * when the drawn year is one of its bounds. Boxes 1 to 4 hold the bounds, loaded from the database
 * and read again at each draw, boxes 0 and 5 receive the results, and box 6 shows the number of
 * years. The year list is separate from the draw: choosing a year sets the session's depreciation
 * period, and draw() does not look at it. The report buttons only show a message.
 */
#include "risk/screens/randomdraw.h"

#include "fixedassets/period.h"
#include "platform/files.h"
#include "risk/randomdraw.h"
#include "session/session.h"
#include "store/error.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tv::risk::screens {

namespace {
// The pause: a small modal notice that any key press or click closes.
class KeyPause : public QDialog {
public:
    explicit KeyPause(QWidget* parent) : QDialog(parent)
    {
        setWindowTitle(QStringLiteral("Ratios report"));
        auto* v = new QVBoxLayout(this);
        v->addWidget(new QLabel(QStringLiteral("Press any key to continue ..."), this));
    }

protected:
    // The base handler is not called, so Escape accepts like the other keys.
    void keyPressEvent(QKeyEvent*) override { accept(); }
    void mousePressEvent(QMouseEvent*) override { accept(); }
};

QIcon picture(shell::Session& s, const QString& file) { return QIcon(platform::pathCaseless(s.folder.bmps(), file)); }
} // namespace

RandomDrawScreen::RandomDrawScreen(shell::Session& s, QWidget* parent, std::unique_ptr<RandomSource> random)
    : ui::Screen(s, parent, QStringLiteral("newscreen"), QStringLiteral("Ratios report")),
      random_(random ? std::move(random) : std::make_unique<ClockRandom>())
{
    setCloseBox(true);
    // Set as a member so that a caller can replace it after construction; draw() also copes with
    // an empty one.
    pause = [this] {
        KeyPause p(this);
        p.exec();
    };
    year = new QComboBox(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Year"), this));
    top->addWidget(year);
    top->addStretch();
    auto* row = new QHBoxLayout;
    // The loop variable is a reference to the array slot, so each new box lands in boxes[] itself.
    // The array has no initial values, so this must come before any use of a box.
    for (auto*& b : boxes) {
        b = new ui::NumberEdit(0, true, this);
        b->setRange({-99999999, 99999999, 0, true});
        b->setMaximumWidth(80);
        row->addWidget(b);
    }
    // Boxes 1 to 4 stay open to typing because the user may narrow or widen the ranges before
    // drawing.
    boxes[6]->setReadOnly(true);
    drawButton = commandButton(QStringLiteral("Random number"), QStringLiteral("draw"));
    previewButton = commandButton(QStringLiteral("Preview"), QStringLiteral("preview"));
    printButton = commandButton(QStringLiteral("Print"), QStringLiteral("print"));
    pdfButton = commandButton(QStringLiteral("  Pdf"), QStringLiteral("pdf"));
    exitButton = commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));
    previewButton->setIcon(picture(s, QStringLiteral("preview3.bmp")));
    printButton->setIcon(picture(s, QStringLiteral("print3.bmp")));
    pdfButton->setIcon(picture(s, QStringLiteral("items.bmp")));
    exitButton->setIcon(picture(s, QStringLiteral("close.bmp")));
    if (s.g.gblprinter == 0)
        pdfButton->hide();
    connect(drawButton, &QPushButton::clicked, this, [this] { draw(); });
    for (QPushButton* b : {previewButton, printButton, pdfButton})
        connect(b, &QPushButton::clicked, this, [this] {
            ui::warn(this, QStringLiteral("Search records"), QStringLiteral("No items for this selection were found"));
        });
    connect(exitButton, &QPushButton::clicked, this, [this] { accept(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(drawButton);
    buttons->addStretch();
    for (QPushButton* b : {previewButton, printButton, pdfButton, exitButton})
        buttons->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addLayout(row);
    v->addLayout(buttons);

    try {
        // Without a general record value(0) is an empty map, both years read as 0 and no year is
        // listed. With 2020 and 2024 the list gets five entries.
        const QVariantMap g = s.db.rows(QStringLiteral("SELECT firstyear, lastyear FROM general ORDER BY rid LIMIT 1")).value(0);
        // No plan year yet (lastyear 0): the list stays empty.
        for (int y = g["firstyear"].toInt(); y > 0 && y <= g["lastyear"].toInt(); ++y)
            year->addItem(QString::number(y));
        // Filling the list does not emit activated(), so the period of the first year has to be
        // set here.
        if (year->count() > 0)
            chooseYear(0);
        const DrawBounds b = drawBounds(s.db);
        // The order is that of boxes[], so start[i] belongs to box i. The two result boxes begin
        // at 0.
        const int start[7] = {0, b.minYield, b.maxYield, b.minPrice, b.maxPrice, 0, b.years};
        for (int i = 0; i < 7; ++i)
            boxes[i]->setText(QString::number(start[i]));
    } catch (const Error& e) {
        ui::showError(this, e);
    }
    // activated() reports the user's choices and not changes made by code.
    connect(year, &QComboBox::activated, this, [this](int i) { chooseYear(i); });
}

void RandomDrawScreen::chooseYear(int index)
{
    try {
        // Periods count from 1 and list positions from 0: in a list starting at 2020, choosing
        // 2022 is index 2 and sets period 3.
        fixedassets::setDepnPeriod(s_.g, s_.db, index + 1);
    } catch (const Error& e) {
        ui::showError(this, e);
    }
}

bool RandomDrawScreen::draw()
{
    // The bounds read as every typed number does; one that does not is refused.
    for (int i = 1; i <= 4; ++i)
        if (!boxes[i]->value()) {
            // The message counts boxes from 1 as the user sees them, so boxes[1] is called "Box
            // 2".
            ui::warn(this, windowTitle(), boxes[i]->refusal(QStringLiteral("Box %1").arg(i + 1)));
            return false;
        }
    const int minYield = int(*boxes[1]->value()), maxYield = int(*boxes[2]->value());
    const int minPrice = int(*boxes[3]->value()), maxPrice = int(*boxes[4]->value());
    // Equal bounds are allowed and leave a single value to draw; only a reversed range is refused.
    // Nothing has been drawn or shown at this point.
    if (maxYield < minYield || maxPrice < minPrice) {
        ui::warn(this, windowTitle(),
                 QStringLiteral("There is nothing to draw from: load simulated yields and price runs first, or type the "
                                "lowest and highest year and run."));
        return false;
    }
    // The year takes the first random number and the run the second. A fixed source used for
    // repeatable draws depends on this order.
    const int drawnYear = drawBetween(minYield, maxYield, random_->next());
    const int drawnRun = drawBetween(minPrice, maxPrice, random_->next());
    boxes[0]->setText(QString::number(drawnYear));
    boxes[5]->setText(QString::number(drawnRun));
    // Only the year is compared with its bounds, not the run. With bounds 1 and 10, drawing 1 or
    // 10 pauses and 5 does not; with equal bounds each draw pauses. The results are already in
    // their boxes when the notice opens.
    if ((drawnYear == minYield || drawnYear == maxYield) && pause)
        pause();
    return true;
}

namespace {
// The target name is the same one the constructor gives the screen.
const ui::TargetRegistration registration(QStringLiteral("newscreen"), [](shell::Session& s, QWidget* parent) {
    RandomDrawScreen w(s, parent);
    w.run();
});
} // namespace

} // namespace tv::risk::screens
