/*
 * Decides what a grid cell may hold and moves its value between model and editor, with one mask
 * per column. accepts() checks only the shape of the text and runs while the user types, read()
 * turns the text into a value and brings in the range, and refusal() words the message for a
 * number that can't be taken. The delegate paints cells through show(), fills line editors through
 * editText() and writes them back through read(). Columns without a mask go to
 * QStyledItemDelegate.
 */
#include "ui/cellmask.h"

#include "store/messagetext.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/screen.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>

#include <cmath>

namespace tv::ui {

// A width of 0 or less sets no limit, as accepts() tests the length only for a positive width.
CellMask CellMask::text(int n)
{
    CellMask m;
    m.kind_ = Kind::Text;
    m.width_ = n;
    return m;
}

CellMask CellMask::upperText(int n)
{
    CellMask m = text(n);
    m.upper_ = true;
    return m;
}

// Only the nines, the first point and the presence of a comma matter. "99,999.99" gives five whole
// digits, two decimals and separators; "999" gives three digits, no decimals and no separators.
CellMask CellMask::number(const QString& mask, bool allowSign)
{
    CellMask m;
    m.kind_ = Kind::Number;
    m.sign_ = allowSign;
    m.separators_ = mask.contains(',');
    const qsizetype point = mask.indexOf('.');
    const QString whole = point < 0 ? mask : mask.left(point);
    m.digits_ = int(whole.count('9'));
    m.decimals_ = point < 0 ? 0 : int(mask.mid(point + 1).count('9'));
    return m;
}

CellMask CellMask::date()
{
    CellMask m;
    m.kind_ = Kind::Date;
    m.width_ = 10;
    return m;
}

CellMask CellMask::pick(QList<Choice> choices)
{
    CellMask m;
    m.kind_ = Kind::Pick;
    m.choices_ = std::move(choices);
    return m;
}

// The greatest number the digits can write: five digits and two decimals give 100000 - 0.01 =
// 99999.99.
double CellMask::largest() const
{
    return std::pow(10.0, digits_) - std::pow(10.0, -decimals_);
}

store::NumberRange CellMask::range() const
{
    store::NumberRange r{sign_ ? -largest() : 0.0, largest(), decimals_, decimals_ == 0};
    // Field limits can only narrow what the mask allows: a mask of 999 with a field highest of 100
    // stops at 100, while a field highest of 5000 leaves it at 999.
    if (field_) {
        r.lowest = std::max(r.lowest, field_->lowest);
        r.highest = std::min(r.highest, field_->highest);
    }
    return r;
}

// An empty result means there is nothing to say. A point at the end is dropped first, so "12." is
// judged as 12. The range message takes precedence; the general one below is for text that passes
// the range check but doesn't fit the mask's shape.
QString CellMask::refusal(const QString& field, const QString& text) const
{
    if (kind_ != Kind::Number)
        return QString();
    const QString why = typedNumberRefusal(field, text.endsWith('.') ? text.chopped(1) : text, range());
    if (!why.isEmpty() || accepts(text))
        return why;
    return QStringLiteral("%1: %2 is not a number: it takes %3.").arg(field, quoteField(text), range().text());
}

// The validator asks this after each change to the text, so unfinished input has to pass as well:
// an empty cell, a lone "-" where a sign is allowed, or "12." where there are decimals.
bool CellMask::accepts(const QString& typed) const
{
    switch (kind_) {
    case Kind::Text:
        return width_ <= 0 || typed.size() <= width_;
    case Kind::Date: {
        // Every part may be short or absent, so "3", "3/" and "3/11/20" all pass on the way to a
        // full date. Whether it is a real date is left to read().
        static const QRegularExpression re(QStringLiteral("^\\d{0,2}(/(\\d{0,2}(/\\d{0,4})?)?)?$"));
        return re.match(typed).hasMatch();
    }
    case Kind::Pick:
        if (typed.isEmpty())
            return true;
        for (const Choice& c : choices_)
            if (c.text == typed)
                return true;
        return false;
    case Kind::Number: {
        QString t = typed;
        if (sign_ && t.startsWith('-'))
            t.remove(0, 1);
        if (separators_) {
            // Separators only between digits of the whole part, as typed.
            const qsizetype point = t.indexOf('.');
            const QString whole = point < 0 ? t : t.left(point);
            // A comma may still end the whole part, because "1," is on the way to "1,234". Groups
            // of three are not enforced, and the commas are removed so that they don't count as
            // digits.
            if (whole.startsWith(',') || whole.contains(QStringLiteral(",,")))
                return false;
            t.remove(',');
        }
        const qsizetype point = t.indexOf('.');
        const QString whole = point < 0 ? t : t.left(point);
        const QString frac = point < 0 ? QString() : t.mid(point + 1);
        // Without this test "5." would pass in a whole-number cell, since the part after its point
        // is empty.
        if (point >= 0 && decimals_ == 0)
            return false;
        auto digitsOnly = [](const QString& s) {
            for (QChar c : s)
                if (!c.isDigit() || c.unicode() > 127)
                    return false;
            return true;
        };
        return digitsOnly(whole) && digitsOnly(frac) && whole.size() <= digits_ && frac.size() <= decimals_;
    }
    }
    return false;
}

// nullopt means the text can't be stored. An emptied date is different: it gives a null QDate
// value, which clears the cell.
std::optional<QVariant> CellMask::read(const QString& text) const
{
    if (!accepts(text))
        return std::nullopt;
    switch (kind_) {
    case Kind::Text:
        return QVariant(upper_ ? text.toUpper() : text);
    case Kind::Pick:
        return QVariant(text);
    case Kind::Date: {
        if (text.isEmpty())
            return QVariant(QMetaType::fromType<QDate>());
        const auto d = parseDate(text);
        if (!d)
            return std::nullopt;
        return QVariant(*d);
    }
    case Kind::Number: {
        if (text == QLatin1String("-")) // a cell left at its sign
            return QVariant(0.0);
        // The range, field limits included, comes in here and not in accepts(): with a mask of 999
        // and a field highest of 100, "250" can be typed but is outside the range passed on.
        const auto v = readTypedNumber(text, range());
        if (!v)
            return std::nullopt;
        return QVariant(*v);
    }
    }
    return std::nullopt;
}

QString CellMask::show(const QVariant& v) const
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (kind_) {
    case Kind::Number: {
        // A grid that keeps its cells as shown text ("1,234.50") reads the
        // same; an empty text is an empty cell.
        if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
            return QString();
        // Text that can't be read as a number counts as 0.
        double x = v.typeId() == QMetaType::QString ? store::readNumber(v.toString()).value_or(0) : v.toDouble();
        // With two decimals the limit is 0.005, so -0.004 becomes 0 while -0.006 keeps its sign.
        if (std::abs(x) < 0.5 * std::pow(10.0, -decimals_))
            x = 0; // no "-0.00"
        QString s = formatNumber(x, decimals_);
        if (!separators_)
            s.remove(',');
        return s;
    }
    case Kind::Date: {
        const QDate d = v.toDate();
        return d.isValid() ? d.toString(QString::fromLatin1(kDateFormat)) : QString();
    }
    default:
        return v.toString();
    }
}

// The editor starts without separators even where the cell shows them: "1,234.50" is edited as
// "1234.50".
QString CellMask::editText(const QVariant& v) const
{
    QString s = show(v);
    if (kind_ == Kind::Number)
        s.remove(',');
    return s;
}

// There is no Intermediate answer: a line edit drops a change that is Invalid, so whatever
// accepts() turns down can't be typed at all. Capitals are put into the input itself, so the user
// sees them while typing.
QValidator::State CellMaskValidator::validate(QString& input, int&) const
{
    if (mask_.upperCase())
        input = input.toUpper();
    return mask_.accepts(input) ? Acceptable : Invalid;
}

const CellMask* CellMaskDelegate::mask(int column) const
{
    const auto it = masks_.find(column);
    return it == masks_.end() ? nullptr : &it->second;
}

// A column without a mask is ignored. A list that is already open keeps its old choices, because
// createEditor() copied them into the box.
void CellMaskDelegate::setChoices(int column, QList<Choice> choices)
{
    const auto it = masks_.find(column);
    if (it != masks_.end())
        it->second.setChoices(std::move(choices));
}

QWidget* CellMaskDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const CellMask* m = mask(index.column());
    if (!m)
        return QStyledItemDelegate::createEditor(parent, option, index);
    if (m->kind() == CellMask::Kind::Pick) {
        auto* box = new QComboBox(parent);
        for (const Choice& c : m->choices())
            box->addItem(c.text, c.value);
        return box;
    }
    auto* edit = new QLineEdit(parent);
    edit->setValidator(new CellMaskValidator(*m, edit));
    if (m->kind() == CellMask::Kind::Number)
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return edit;
}

void CellMaskDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const CellMask* m = mask(index.column());
    if (!m) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    const QVariant v = index.data(Qt::EditRole);
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        // Text that matches no choice gives index -1, and setModelData() then leaves the cell
        // alone unless the user picks something.
        box->setCurrentIndex(box->findText(v.toString()));
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        edit->setText(m->editText(v));
}

void CellMaskDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const CellMask* m = mask(index.column());
    if (!m) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        if (box->currentIndex() < 0)
            return;
        // The value goes in before the text, so code that reacts to the text change finds the
        // matching value already stored.
        model->setData(index, box->currentData(), Qt::UserRole);
        model->setData(index, box->currentText(), Qt::EditRole);
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        const auto v = m->read(edit->text());
        if (v) { // an unfinished date keeps the cell as it was
            // The typed mark is set before the value for the same reason: it is in place when the
            // value changes.
            if (reportTyping_ && edit->isModified())
                model->setData(index, true, kTypedRole);
            model->setData(index, *v, Qt::EditRole);
            return;
        }
        // A refused number is said once the editor has closed, so the
        // message box never takes the focus from an open editor.
        const QString heading = model->headerData(index.column(), Qt::Horizontal).toString().simplified();
        const QString why = m->refusal(heading.isEmpty() ? QStringLiteral("This cell") : heading, edit->text());
        if (!why.isEmpty()) {
            QPointer<QWidget> view = editor->parentWidget() ? editor->parentWidget()->window() : nullptr;
            // The call is queued and holds the window through a QPointer, so a window closed in
            // the meantime gets no message. The cast is needed because this method is const and
            // invokeMethod() takes a non-const object.
            QMetaObject::invokeMethod(
                const_cast<CellMaskDelegate*>(this),
                [view, why] {
                    if (view)
                        warn(view, view->windowTitle(), why);
                },
                Qt::QueuedConnection);
        }
    }
}

// Only the painted text goes through the mask; the model keeps its own value.
void CellMaskDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (const CellMask* m = mask(index.column())) {
        option->text = m->show(index.data(Qt::EditRole));
        if (m->kind() == CellMask::Kind::Number)
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
}

// Up and Down in a line editor finish the edit and go on to the grid, so the user can move between
// rows while typing. A combo box is not caught here and keeps its arrow keys for its list.
bool CellMaskDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(object);
    if (edit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && key->modifiers() == Qt::NoModifier) {
            QAbstractItemView* view = nullptr;
            // The editor's parent is normally the view's viewport, so the search climbs until it
            // meets the view itself.
            for (QWidget* w = edit->parentWidget(); w && !view; w = w->parentWidget())
                view = qobject_cast<QAbstractItemView*>(w);
            if (view) {
                // The commit must come before the close, as it is what makes the view store the
                // editor's text. The key is sent last, when the view is no longer editing.
                emit commitData(edit);
                emit closeEditor(edit, QAbstractItemDelegate::NoHint);
                QKeyEvent again(QEvent::KeyPress, key->key(), Qt::NoModifier);
                QCoreApplication::sendEvent(view, &again);
                return true;
            }
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace tv::ui
