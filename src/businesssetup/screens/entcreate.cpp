/*
 * Keeps the master list of enterprises above and the enterprises of one chosen year below. Edits
 * in the upper table arrive through itemChanged and go to the database in a transaction of their
 * own; the row is then refilled from list_, which matches the table row for row. The loading_ flag
 * separates the code's own writes to cells from the user's edits. Closing the screen runs a
 * clean-up once, guarded by left_, and goes ahead even if that clean-up fails.
 */
#include "businesssetup/screens/entcreate.h"

#include "businesssetup/screens/entyearlist.h"
#include "session/session.h"
#include "store/database.h"
#include "store/error.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tv::businesssetup::screens {

namespace {

// When the constructor failed it has already shown the error, and the screen is then dropped
// without being run.
const ui::TargetRegistration reg(QStringLiteral("suent"), [](shell::Session& s, QWidget* parent) {
    EntCreateScreen w(s, parent);
    if (w.isReady())
        w.run();
});

// The values double as positions in the header labels and in the texts of fillMasterRow, so the
// three orders must agree.
enum MasterColumn { NameCol = 0, TypeCol = 1, TypeNameCol = 2 };

// The type cell is chosen from the five types, each shown as code and name.
class TypeDelegate : public QStyledItemDelegate {
public:
    TypeDelegate(const QList<EnterpriseType>& types, QObject* parent) : QStyledItemDelegate(parent), types_(types) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* c = new QComboBox(parent);
        // The text shows code and name together, while the item data holds the code alone, which
        // is what setModelData writes to the cell.
        for (const EnterpriseType& t : types_)
            c->addItem(t.code + QStringLiteral("  ") + t.name, t.code);
        return c;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* c = static_cast<QComboBox*>(editor);
        // findData gives -1 for a blank or unknown code, and the first type is then preselected
        // instead of nothing.
        c->setCurrentIndex(std::max(0, c->findData(index.data().toString().trimmed())));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // Changing the cell raises itemChanged, which carries the new code on to chooseType.
        model->setData(index, static_cast<QComboBox*>(editor)->currentData().toString());
    }

private:
    QList<EnterpriseType> types_;
};

} // namespace

EntCreateScreen::EntCreateScreen(shell::Session& s, QWidget* parent)
    : ui::Screen(s, parent, QStringLiteral("suent"), QStringLiteral("Create enterprises"))
{

    master = new QTableWidget(0, 3, this);
    master->setObjectName(QStringLiteral("master"));
    master->setHorizontalHeaderLabels({QStringLiteral(" Enterprise name"), QStringLiteral(" Type"), QStringLiteral(" Name")});
    master->verticalHeader()->hide();
    master->setSelectionMode(QAbstractItemView::SingleSelection);
    master->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    master->horizontalHeader()->setSectionResizeMode(NameCol, QHeaderView::Stretch);
    // Needed to see the Down key before the table handles it.
    master->installEventFilter(this);

    yearChooser = new QComboBox(this);
    yearChooser->setObjectName(QStringLiteral("year"));

    years = new EntYearList(s, YearRules::CreateScreen,
                            {{EntYearList::Name, QStringLiteral(" Enterprise name")},
                             {EntYearList::Type, QStringLiteral(" Type")},
                             {EntYearList::Used, QStringLiteral(" Used")},
                             {EntYearList::Number, QStringLiteral(" Number or Ha")},
                             {EntYearList::Dse, QStringLiteral(" DSE")}},
                            this);

    deleteButton = commandButton(QStringLiteral("Delete"), QStringLiteral("delete"));
    exitButton = commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));

    auto* upper = new QVBoxLayout;
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("Add Enterprises to list"), this));
    head->addStretch();
    head->addWidget(new QLabel(QStringLiteral("Down arrow on enterprise name for a new entry"), this));
    upper->addLayout(head);
    upper->addWidget(master);
    auto* lower = new QVBoxLayout;
    auto* yhead = new QHBoxLayout;
    yhead->addWidget(new QLabel(QStringLiteral("Select enterprises used each year"), this));
    yhead->addStretch();
    yhead->addWidget(new QLabel(QStringLiteral("Year"), this));
    yhead->addWidget(yearChooser);
    lower->addLayout(yhead);
    lower->addWidget(years);
    auto* lists = new QVBoxLayout;
    lists->addLayout(upper, 1);
    lists->addLayout(lower, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(deleteButton);
    buttons->addWidget(helpButton(3));
    buttons->addWidget(exitButton);
    auto* v = new QVBoxLayout(this);
    v->addLayout(lists);
    v->addLayout(buttons);
    resize(720, 640);

    connect(exitButton, &QPushButton::clicked, this, [this] { close(); });
    connect(deleteButton, &QPushButton::clicked, this, [this] { deleteCurrent(); });
    // activated fires only for a choice made by the user, so setCurrentIndex inside chooseYear
    // does not call chooseYear again.
    connect(yearChooser, &QComboBox::activated, this, [this](int i) { chooseYear(yearChooser->itemData(i).toInt()); });
    connect(master, &QTableWidget::itemChanged, this, &EntCreateScreen::onMasterChanged);
    connect(master, &QTableWidget::currentCellChanged, this, [this](int row, int col, int, int) { onMasterCellEntered(row, col); });
    connect(years, &EntYearList::usedCellEntered, this, [this] { deleteButton->hide(); });

    int newRow = -1;
    // The preparation of the data is one transaction, committed before the lists are read, so a
    // failure leaves no half-made enterprise or year behind.
    try {
        store::Transaction t(s_.db);
        const PlanYearSpan py = planYearSpan(s_.db);
        // The chooser runs from the plan's first year for kMaxPlanYears entries and does not stop
        // at the plan's own last year.
        for (int y = py.first; y < py.first + kMaxPlanYears; ++y)
            yearChooser->addItem(QString::number(y), y);
        // An empty list gets one enterprise to type over. newRow holds its id, not a table row;
        // rowOfEnterprise translates it below.
        if (s_.db.scalar(QStringLiteral("SELECT count(*) FROM entone")).toInt() == 0)
            newRow = createEnterprise(s_.db);
        types_ = enterpriseTypes(s_.db);
        refreshYear(s_.db, py.first, false);
        recomputeInUse(s_.db);
        t.commit();
        // A view does not take ownership of its delegates, so the table is made the parent.
        master->setItemDelegateForColumn(TypeCol, new TypeDelegate(types_, master));
        // The type cell opens a drop-down of code and name, and the name column
        // shows the longest type name on one line.
        const QFontMetrics fm = master->fontMetrics();
        // Measured in the table's own font, starting from the headings, so a column is never
        // narrower than its title even when the type names are short.
        int choice = fm.horizontalAdvance(QStringLiteral(" Type")), name = fm.horizontalAdvance(QStringLiteral(" Name"));
        for (const EnterpriseType& t : types_) {
            choice = std::max(choice, fm.horizontalAdvance(t.code + QStringLiteral("  ") + t.name));
            name = std::max(name, fm.horizontalAdvance(t.name));
        }
        master->setColumnWidth(TypeCol, choice + 48);
        master->setColumnWidth(TypeNameCol, name + 24);
        deleteButton->hide();
        loadMaster();
        years->showYear(py.first);
        ready_ = true;
    } catch (const Error& e) {
        ui::showError(this, e);
        left_ = true; // nothing to clean up: the screen does not open
        return;
    }
    if (newRow > 0) {
        master->setCurrentCell(rowOfEnterprise(newRow), NameCol);
        master->setFocus();
    } else if (master->rowCount() > 0) {
        master->setCurrentCell(0, NameCol);
    }
}

// Gives 0 for a row outside the list, which the edit and delete methods take as nothing to do.
int EntCreateScreen::enterpriseAt(int row) const { return row >= 0 && row < list_.size() ? list_[row].entid : 0; }

int EntCreateScreen::rowOfEnterprise(int entid) const
{
    for (int r = 0; r < list_.size(); ++r)
        if (list_[r].entid == entid)
            return r;
    return -1;
}

// Reads the list afresh, so row numbers held from before are no longer valid; callers find their
// row again by id.
void EntCreateScreen::loadMaster()
{
    list_ = listEnterprises(s_.db);
    loading_ = true;
    master->clearContents();
    master->setRowCount(list_.size());
    for (int r = 0; r < list_.size(); ++r)
        fillMasterRow(r, list_[r]);
    loading_ = false;
}

void EntCreateScreen::fillMasterRow(int row, const EntMaster& e)
{
    // The flag is put back to what it was, not to false, because loadMaster calls this in a loop.
    // Clearing it after the first row would make the filling of the next rows look like edits by
    // the user.
    const bool was = loading_;
    loading_ = true;
    const QString texts[] = {e.cname.trimmed(), e.lorp.trimmed(), e.lorpname.trimmed()};
    for (int c = 0; c < 3; ++c) {
        QTableWidgetItem* item = master->item(row, c);
        if (!item) {
            item = new QTableWidgetItem;
            master->setItem(row, c, item);
        }
        item->setText(texts[c]);
        // The type name follows from the code, so that cell can be selected but not edited.
        item->setFlags(c == TypeNameCol ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable)
                                        : (Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable));
    }
    loading_ = was;
}

// Returns the new id, or 0 after showing an error, in which case the table stays as it was.
int EntCreateScreen::addEnterprise()
{
    int id = 0;
    try {
        store::Transaction t(s_.db);
        id = createEnterprise(s_.db);
        t.commit();
    } catch (const Error& e) {
        ui::showError(this, e);
        return 0;
    }
    loadMaster();
    // The place of the new enterprise depends on the order listEnterprises returns, so its row is
    // looked up by id.
    const int row = rowOfEnterprise(id);
    master->setCurrentCell(row, NameCol);
    master->setFocus();
    return id;
}

void EntCreateScreen::nameEdited(int row, const QString& text)
{
    const int id = enterpriseAt(row);
    if (!id)
        return;
    const QString title = QStringLiteral("Checking name");
    try {
        store::Transaction t(s_.db);
        const QString stored = renameEnterprise(s_.db, id, text);
        t.commit();
        // Takes the name as renameEnterprise returned it, and only after the commit, so list_ does
        // not run ahead of the database.
        list_[row].cname = stored;
        // The default name is accepted and stored all the same; the warning only asks for a better
        // one.
        if (store::sameText(stored, QString::fromLatin1(kNewEnterpriseName)))
            ui::warn(this, title, QStringLiteral("Enter a name"));
    } catch (const Error& e) {
        // The name it had before the change comes back.
        ui::warn(this, title, e.text());
    }
    fillMasterRow(row, list_[row]);
    // The lower list is reloaded only if it holds this enterprise, since otherwise the name does
    // not appear there.
    if (const int yr = years->rowOfEnterprise(id); yr >= 0)
        years->showYear(years->year());
}

void EntCreateScreen::chooseType(int row, const QString& code)
{
    const int id = enterpriseAt(row);
    if (!id)
        return;
    try {
        store::Transaction t(s_.db);
        setEnterpriseType(s_.db, id, code);
        t.commit();
        if (const auto e = std::find_if(types_.begin(), types_.end(), [&](const EnterpriseType& t) { return t.code == code; });
            e != types_.end()) {
            // Changed only once the commit is through. After an error list_ still has the old
            // type, and refilling the row below puts it back in the cell.
            list_[row].lorp = e->code;
            list_[row].lorpname = e->name;
        }
    } catch (const Error& e) {
        ui::showError(this, e);
    }
    fillMasterRow(row, list_[row]);
    years->showYear(years->year());
}

void EntCreateScreen::chooseYear(int year)
{
    try {
        store::Transaction t(s_.db);
        refreshYear(s_.db, year, false);
        t.commit();
    } catch (const Error& e) {
        // After an error the year is still shown, with the rows the database already has for it.
        ui::showError(this, e);
    }
    // Brings the chooser into line when the year was set by code and not picked from it.
    const int i = yearChooser->findData(year);
    if (i >= 0)
        yearChooser->setCurrentIndex(i);
    years->showYear(year);
}

void EntCreateScreen::deleteCurrent()
{
    const int row = master->currentRow();
    const int id = enterpriseAt(row);
    if (!id)
        return;
    const QString title = QStringLiteral("Delete enterprise");
    // Nothing is touched until the user agrees, and a refusal from the store leaves both lists as
    // they were.
    if (!ui::askYesNo(this, title,
                      QStringLiteral("Do you want to delete this enterprise?\n\n           ") + list_[row].cname.trimmed()))
        return;
    try {
        store::Transaction t(s_.db);
        deleteEnterprise(s_.db, id);
        t.commit();
    } catch (const Error& e) {
        ui::warn(this, title, e.text());
        return;
    }
    deleteButton->hide();
    loadMaster();
    years->showYear(years->year());
    // Stays on the same row number, or moves to the new last row. Deleting row 4 of five leaves
    // four rows, so min(4, 3) selects row 3.
    if (master->rowCount() > 0)
        master->setCurrentCell(std::min(row, master->rowCount() - 1), NameCol);
}

void EntCreateScreen::onMasterChanged(QTableWidgetItem* item)
{
    // itemChanged also fires when the code fills cells, and without this test each reload would
    // write names and types back to the database.
    if (loading_ || !item)
        return;
    if (item->column() == NameCol)
        nameEdited(item->row(), item->text());
    else if (item->column() == TypeCol)
        chooseType(item->row(), item->text());
}

void EntCreateScreen::onMasterCellEntered(int row, int col)
{
    // The row is -1 when the table loses its current cell, as closeEvent brings about.
    if (row < 0 || row >= list_.size())
        return;
    // Delete is offered from the name cell, and only for an enterprise not marked as used. Moving
    // to the type name column leaves the button as it is.
    if (col == NameCol)
        deleteButton->setVisible(!list_[row].lused);
    else if (col == TypeCol)
        deleteButton->hide();
}

bool EntCreateScreen::eventFilter(QObject* o, QEvent* e)
{
    if (o == master && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Only Down on the last row adds an enterprise. In an empty table the current row is -1
        // and the count less one is -1 too, so the key works there as well.
        if (k->key() == Qt::Key_Down && master->currentRow() == master->rowCount() - 1) {
            addEnterprise();
            // The key is used up here even if adding failed, so the table does not act on it a
            // second time.
            return true;
        }
    }
    return ui::Screen::eventFilter(o, e);
}

bool EntCreateScreen::leave()
{
    if (left_)
        return false;
    // Set before the clean-up, so it runs at most once for each screen. A failure is shown but
    // does not hold the user here.
    left_ = true;
    try {
        const CleanUpResult r = leaveCreateEnterprises(s_.db);
        if (const QString notice = keptYearsNotice(r); !notice.isEmpty())
            ui::inform(this, QStringLiteral("Enterprises"), notice);
    } catch (const Error& e) {
        // Rolled back; the clean-up runs again the next time either
        // enterprise screen is left.
        ui::showError(this, e);
    }
    return true;
}

void EntCreateScreen::closeEvent(QCloseEvent* e)
{
    master->setCurrentIndex(QModelIndex()); // an open name editor is committed first
    // The result is not needed, because this screen closes whatever the clean-up reports.
    leave();
    e->accept();
}

// Goes through close() so that the open editor is committed and the clean-up runs on this way out
// too.
void EntCreateScreen::reject() { close(); }

} // namespace tv::businesssetup::screens
