#include "ui/pickers.h"

#include "ui/backdrop.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>

#include <algorithm>

namespace tv::ui {

namespace {
PickerHook& hook()
{
    static PickerHook h;
    return h;
}

// A picker opens wide enough to show every column whole (name, size, type,
// date) and keeps that size: a window manager draws a resize strip along the
// bottom of any window it can resize.
void fitPicker(QFileDialog& d)
{
    d.setSizeGripEnabled(false);
    const QSize room = mainWindow() ? mainWindow()->size() : d.screen()->availableGeometry().size();
    d.setFixedSize(QSize(980, 540).boundedTo(room - QSize(40, 60)));
    if (auto* view = d.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* h = view->header();
        h->setStretchLastSection(false);
        h->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int c = 1; c < h->count(); ++c)
            h->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    }
}

QString run(QFileDialog& d)
{
    d.setOption(QFileDialog::DontUseNativeDialog);
    fitPicker(d);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return QString();
    return d.selectedFiles().first();
}
} // namespace

void setPickerHook(PickerHook h) { hook() = std::move(h); }

QString pickFolder(QWidget* parent, const QString& title, const QString& start)
{
    if (hook())
        return hook()(title);
    QFileDialog d(parent, title, start);
    d.setFileMode(QFileDialog::Directory);
    d.setOption(QFileDialog::ShowDirsOnly);
    return run(d);
}

QString pickFile(QWidget* parent, const FilePick& pick)
{
    if (hook())
        return hook()(pick.title);
    QFileDialog d(parent, pick.title, pick.start, pick.filter);
    d.setFileMode(QFileDialog::ExistingFile);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    if (!pick.caption.isEmpty())
        d.setLabelText(QFileDialog::FileName, pick.caption);
    if (!pick.button.isEmpty())
        d.setLabelText(QFileDialog::Accept, pick.button);
    return run(d);
}

} // namespace tv::ui
