/*
 * Presents the editor's lines to its views while holding no data of its own: each call reads the
 * editor's lists afresh. A model row is a position in shown_, which yields the index in rows_.
 * Edits travel the other way, from setData() into the editor's commit functions, while reset(),
 * appendShown() and lineChanged() tell the views what moved.
 */
#pragma once
// The grid editor's own model (used by its files only): the shown lines as a
// table, every change going back through the editor.
#include "ui/grideditor.h"

#include <QAbstractTableModel>

namespace tv::ui {

class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(GridEditor* e) : QAbstractTableModel(e), e_(e) {}
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(e_->shown_.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(e_->columns_.size()); }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (!i.isValid())
            return {};
        const GridColumn& c = e_->columns_.at(i.column());
        // Two lookups: with shown_ = {4, 7}, model row 1 reads rows_.at(7). The field is found by
        // name, so columns need not follow the order of the fields.
        const QVariant& v = e_->rows_.at(e_->shown_.at(i.row())).at(e_->field(c.field));
        if (role == Qt::EditRole)
            return v;
        if (role == Qt::DisplayRole)
            return c.mask.show(v);
        if (role == Qt::TextAlignmentRole && c.mask.kind() == CellMask::Kind::Number)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role == Qt::ToolTipRole && !c.tooltip.isEmpty())
            return c.tooltip;
        if (role == Qt::BackgroundRole && e_->background_)
            return e_->background_(e_->shown_.at(i.row()));
        return {};
    }
    bool setData(const QModelIndex& i, const QVariant& v, int role) override
    {
        if (!i.isValid() || e_->columns_.at(i.column()).readOnly)
            return false;
        const int row = e_->shown_.at(i.row());
        // This role stores no value, only a flag about the value that follows, so it has to arrive
        // first.
        if (role == kTypedRole)
            e_->typed_ = v.toBool();
        else if (role == Qt::UserRole)
            e_->commitChoiceValue(row, i.column(), v);
        else if (role == Qt::EditRole)
            e_->commit(row, i.column(), v);
        else
            return false;
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (i.isValid() && !e_->columns_.at(i.column()).readOnly && e_->lockReason(e_->shown_.at(i.row())).isEmpty())
            f |= Qt::ItemIsEditable;
        return f;
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section < e_->columns_.size())
            return e_->columns_.at(section).heading;
        return {};
    }
    // Changes to shown_ or columns_ belong inside change; views drop their current cell and
    // selection here, so the caller must restore them.
    void reset(const std::function<void()>& change)
    {
        beginResetModel();
        change();
        endResetModel();
    }
    void appendShown(int row)
    {
        const int at = int(e_->shown_.size());
        beginInsertRows({}, at, at);
        e_->shown_ << row;
        endInsertRows();
    }
    // Takes an index in rows(), not a position; a line that is not shown emits nothing.
    void lineChanged(int row)
    {
        const qsizetype at = e_->shown_.indexOf(row);
        if (at >= 0)
            emit dataChanged(index(int(at), 0), index(int(at), columnCount() - 1));
    }

private:
    GridEditor* e_;
};

} // namespace tv::ui
