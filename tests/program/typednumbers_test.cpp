// Every number a user types goes through one reader with its field's range:
// on every registered screen, each number box and each numeric grid column
// refuses what is no number ("12,50", "1,5", "nan") or lies past its range,
// says so, and nothing is stored.
#include "sessionfixture.h"
#include "ui/cellmask.h"
#include "ui/fields.h"
#include "ui/pickers.h"
#include "ui/registry.h"
#include "ui/screen.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTimer>

using namespace tv;

namespace {

// Each text is tried on its own. "1e400" has the form of a number but exceeds a double's largest
// finite value, about 1.8e308; the twenty nines, just under 1e20, no longer fit a 64-bit integer.
const QStringList kRefused{QStringLiteral("12,50"), QStringLiteral("1,5"), QStringLiteral("nan"), QStringLiteral("1e400"),
                           QStringLiteral("99999999999999999999")};

// Targets that end the program rather than open a screen.
const QSet<QString> kNotScreens{QStringLiteral("exit"), QStringLiteral("bkupcheck")};

// Holds the tally of one target's visit. Faults are gathered as text instead of asserted, so one
// bad field does not stop the walk. The recorder is shared by all probes and keeps growing, which
// is why its size is compared before and after each step.
struct Probe {
    QString target;
    test::MessageRecorder& msgs;
    int boxes = 0;   // number boxes typed into
    int columns = 0; // numeric grid columns typed into
    QStringList faults;

    void fault(const QString& where, const QString& typed, const QString& what)
    {
        faults << QStringLiteral("%1 %2 \"%3\": %4").arg(target, where, typed, what);
    }

    // Puts text in a box as a paste would: whole, or not at all when the box's
    // own check refuses it.
    static bool put(QLineEdit* e, const QString& text)
    {
        // With everything selected, insert replaces the old text and runs the box's validator, so
        // a text that differs afterwards means the box turned it down.
        e->selectAll();
        e->insert(text);
        return e->text() == text;
    }

    // Tries each refused text on one box and restores it after each text that got in, so the next
    // starts from the same state and the screen closes with what it held.
    void box(ui::NumberEdit* e)
    {
        ++boxes;
        const QString before = e->text();
        const bool wasModified = e->isModified();
        for (const QString& typed : kRefused) {
            if (!put(e, typed))
                continue; // refused as it was typed
            // A value here means the reader accepted a text it has to refuse.
            if (e->value())
                fault(e->objectName(), typed, QStringLiteral("read as %1").arg(*e->value()));
            const qsizetype said = msgs.messages.size();
            emit e->editingFinished(); // a box read as it is left refuses there
            QApplication::processEvents();
            if (msgs.messages.size() > said && msgs.last().isEmpty())
                fault(e->objectName(), typed, QStringLiteral("an empty message"));
            // The order matters: setText clears the modified flag, so the saved flag goes back
            // last.
            e->setText(before);
            e->setModified(wasModified);
        }
    }

    // Probes the first row only, each column standing for the rows below it. A hidden view or an
    // empty model has no cell to edit and adds nothing to the count.
    void grid(QAbstractItemView* v)
    {
        QAbstractItemModel* m = v->model();
        if (!m || m->rowCount() == 0 || !v->isVisible())
            return;
        for (int c = 0; c < m->columnCount(); ++c) {
            const QModelIndex at = m->index(0, c);
            if (!(m->flags(at) & Qt::ItemIsEditable))
                continue;
            QAbstractItemDelegate* d = v->itemDelegateForIndex(at);
            // A column without a mask gives null here and goes on: whether it is numeric is then
            // decided by the editor it opens.
            const auto* masks = qobject_cast<ui::CellMaskDelegate*>(d);
            const ui::CellMask* mask = masks ? masks->mask(c) : nullptr;
            if (mask && mask->kind() != ui::CellMask::Kind::Number)
                continue;
            bool counted = false;
            for (const QString& typed : kRefused) {
                // The index is made afresh for each text, since the commit of the previous one may
                // have changed the model and left an old index invalid.
                const QModelIndex cell = m->index(0, c);
                const QVariant before = cell.data(Qt::EditRole);
                v->setCurrentIndex(cell);
                v->edit(cell);
                QLineEdit* editor = nullptr;
                // An editor closed in an earlier round is hidden but may still await deletion, so
                // only a visible one counts.
                for (QLineEdit* e : v->viewport()->findChildren<QLineEdit*>())
                    if (e->isVisible())
                        editor = e;
                const bool numeric = editor && (mask || qobject_cast<ui::NumberEdit*>(editor));
                if (!numeric) {
                    // Not a numeric column: the editor is closed without a commit, and the break
                    // skips the remaining texts.
                    if (editor)
                        emit d->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
                    break;
                }
                // Counted at the first text that finds a numeric editor, so five texts still make
                // one column.
                if (!counted)
                    ++columns;
                counted = true;
                const bool took = put(editor, typed);
                const qsizetype said = msgs.messages.size();
                // Commit comes before close, because the view must still know the editor to pass
                // its text to the model.
                emit d->commitData(editor);
                emit d->closeEditor(editor, QAbstractItemDelegate::NoHint);
                QApplication::processEvents();
                QApplication::processEvents();
                const QString where = QStringLiteral("%1 column %2").arg(v->objectName()).arg(c);
                // The cell must be unchanged whether or not the editor took the text; a message is
                // demanded only when it did, as a text stopped while typing never reaches the
                // commit.
                if (m->index(0, c).data(Qt::EditRole) != before)
                    fault(where, typed, QStringLiteral("the cell became %1").arg(m->index(0, c).data(Qt::EditRole).toString()));
                if (took && msgs.messages.size() == said)
                    fault(where, typed, QStringLiteral("refused without a word"));
            }
        }
    }

    void screen(QWidget& w)
    {
        // A box whose grandparent is an item view is a cell editor, sitting in the view's
        // viewport, and is left to the grid probe.
        for (ui::NumberEdit* e : w.findChildren<ui::NumberEdit*>())
            if (e->isVisible() && e->isEnabled() && !e->isReadOnly() && e->parentWidget() &&
                !qobject_cast<QAbstractItemView*>(e->parentWidget()->parentWidget()))
                box(e);
        for (QAbstractItemView* v : w.findChildren<QAbstractItemView*>())
            if (v->editTriggers() != QAbstractItemView::NoEditTriggers)
                grid(v);
    }
};

} // namespace

TEST(TypedNumbers, EveryNumberBoxAndNumericColumnRefusesWhatIsNoNumberAndStoresNothing)
{
    test::SessionFixture f;
    test::MessageRecorder msgs(false); // every question answered No
    ui::setPickerHook([](const QString&) { return QString(); });
    QStringList targets = ui::targetNames();
    targets.erase(std::remove_if(targets.begin(), targets.end(), [](const QString& t) { return kNotScreens.contains(t); }),
                  targets.end());
    ASSERT_GT(targets.size(), 100);
    int boxes = 0, columns = 0;
    QStringList faults, stored;
    for (const QString& t : targets) {
        // Reset before each visit, so a nonzero value afterwards belongs to this target alone.
        f.s.db.exec(QStringLiteral("UPDATE general SET num46=0"));
        Probe probe{t, msgs};
        // A screen shown again during the same visit is probed once but still closed each time.
        QSet<QWidget*> seen;
        ui::setScreenShownHook([&](ui::Screen& w) {
            QPointer<QDialog> shown(&w);
            // Deferred to the event loop, so the screen is up when it is probed; the QPointer
            // turns null if it is gone by then.
            QTimer::singleShot(0, [&, shown] {
                if (!shown)
                    return;
                if (!seen.contains(shown.data())) {
                    seen.insert(shown.data());
                    probe.screen(*shown);
                }
                // Checked again because probing runs events, which can destroy the screen.
                if (shown)
                    shown->done(QDialog::Rejected);
            });
        });
        // A window that is no screen of ours (a dialog of Qt's own) is put away.
        QTimer watchdog;
        watchdog.setInterval(20);
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (w && !qobject_cast<ui::Screen*>(w)) {
                if (auto* d = qobject_cast<QDialog*>(w))
                    d->done(QDialog::Rejected);
                else
                    w->hide();
            }
        });
        watchdog.start();
        ui::openTarget(t, f.s, nullptr);
        // The hook refers to this round's probe and set, so it is cleared before they go out of
        // scope.
        ui::setScreenShownHook(nullptr);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !qobject_cast<QDialog*>(w)) {
                w->close();
                w->deleteLater();
            }
        QApplication::processEvents();
        boxes += probe.boxes;
        columns += probe.columns;
        faults << probe.faults;
        if (f.s.db.scalar(QStringLiteral("SELECT num46 FROM general LIMIT 1")).toInt() != 0)
            stored << t;
    }
    ui::setPickerHook(nullptr);
    // Both lists would also be empty had nothing been typed, so the counts below must hold too.
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join('\n'));
    EXPECT_TRUE(stored.isEmpty()) << "a refused number changed the data on: " << qPrintable(stored.join(' '));
    // The walk reached the boxes and grids it is about.
    EXPECT_GT(boxes, 20);
    EXPECT_GT(columns, 20);
    std::cerr << "typed into " << boxes << " number boxes and " << columns << " numeric columns\n";
}
