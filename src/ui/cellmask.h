#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QValidator>
#include <QVariant>

#include "store/numberrange.h"

#include <map>
#include <optional>

namespace tv::ui {

// One entry of a pick list: the text shown and the value it stands for
// (an id, a code); the value may be left empty.
struct Choice {
    QString text;
    QVariant value;
};

// What a grid cell takes while it is typed into, and how its value is shown.
//   text:   at most n characters (in upper case, when the mask says so);
//   number: a mask such as "999.99", "9,999.99" or "99,999": the number of 9s
//           before the point is the most digits, after it the decimals; a comma
//           in the mask shows thousands separators. A leading minus may be typed
//           unless the mask is unsigned (rules make values positive themselves);
//   date:   day/month/four-digit year;
//   pick:   one of a list of choices, nothing typed.
// Values: text and pick are QString, number is double, date is QDate (a null
// QVariant for an empty date).
class CellMask {
public:
    enum class Kind { Text, Number, Date, Pick };

    CellMask() = default; // text without a length limit
    static CellMask text(int n);
    // Text of at most n characters turned to upper case as it is typed.
    static CellMask upperText(int n);
    static CellMask number(const QString& mask, bool allowSign = true);
    static CellMask date();
    static CellMask pick(QList<Choice> choices = {});

    Kind kind() const { return kind_; }
    int width() const { return width_; }       // text: most characters (0: any)
    int decimals() const { return decimals_; } // number
    int digits() const { return digits_; }     // number: most digits before the point
    double largest() const;                    // number: the mask read as a value
    // number: what the cell takes, the mask's digits within the field's range
    // when one is given (within).
    store::NumberRange range() const;
    CellMask& within(const store::NumberRange& field)
    {
        field_ = field;
        return *this;
    }
    // number: why `text` is no value of the cell called `field`; empty when it is one.
    QString refusal(const QString& field, const QString& text) const;
    bool allowsSign() const { return sign_; }
    bool upperCase() const { return upper_; }
    const QList<Choice>& choices() const { return choices_; }
    void setChoices(QList<Choice> c) { choices_ = std::move(c); }

    // True when `typed` is what the cell may hold while it is being typed
    // (a partial entry such as "-", "12." or "3/0" included).
    bool accepts(const QString& typed) const;
    // The value of finished text; empty (invalid QVariant) when it is not one
    // (an impossible date, an incomplete date, a pick text not in the list, a
    // number ui::readTypedNumber refuses: "12,50", "1,5").
    // Empty text is 0 for a number, an empty string for text, a null date.
    std::optional<QVariant> read(const QString& text) const;
    // The value as the cell shows it: numbers with the mask's decimals (and
    // separators when the mask has them), dates as dd/MM/yyyy; an empty cell
    // (no value, or empty text) shows nothing.
    QString show(const QVariant& v) const;
    // The text an editor starts from: as shown, without separators.
    QString editText(const QVariant& v) const;

private:
    Kind kind_ = Kind::Text;
    int width_ = 0;
    int digits_ = 0;
    int decimals_ = 0;
    bool sign_ = true;
    bool separators_ = false;
    bool upper_ = false;
    std::optional<store::NumberRange> field_;
    QList<Choice> choices_;
};

// Refuses a keystroke whose result the mask does not accept.
class CellMaskValidator : public QValidator {
    Q_OBJECT
public:
    CellMaskValidator(CellMask mask, QObject* parent) : QValidator(parent), mask_(std::move(mask)) {}
    State validate(QString& input, int& pos) const override;
    const CellMask& mask() const { return mask_; }

private:
    CellMask mask_;
};

// The one delegate for every grid: each column may have a mask; a column
// without one edits as the view's default. A pick column edits in a drop-down
// list; its choice's value goes into Qt::UserRole beside the text. A number
// the mask refuses leaves the cell as it was and is refused in a warning that
// names the column (its heading) and what it takes.
// With reportTyping on, a number or text editor whose text was typed into
// sends true in kTypedRole just before its value, so the model can tell a
// typed value from one passed through.
inline constexpr int kTypedRole = Qt::UserRole + 1;

class CellMaskDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CellMaskDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}
    void setReportTyping(bool on) { reportTyping_ = on; }
    void setMask(int column, CellMask mask) { masks_[column] = std::move(mask); }
    const CellMask* mask(int column) const;
    void setChoices(int column, QList<Choice> choices);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    // The up and down arrows in a text editor take its value and move to the
    // line above or below, as they do on a cell with no editor open.
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    std::map<int, CellMask> masks_;
    bool reportTyping_ = false;
};

} // namespace tv::ui
