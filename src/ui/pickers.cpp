#include "ui/pickers.h"

#include <QFileDialog>

namespace tv::ui {

namespace {
PickerHook& hook()
{
    static PickerHook h;
    return h;
}
} // namespace

void setPickerHook(PickerHook h) { hook() = std::move(h); }

QString pickFolder(QWidget* parent, const QString& title, const QString& start)
{
    if (hook())
        return hook()(title);
    return QFileDialog::getExistingDirectory(parent, title, start, QFileDialog::ShowDirsOnly);
}

QString pickFile(QWidget* parent, const FilePick& pick)
{
    if (hook())
        return hook()(pick.title);
    QFileDialog d(parent, pick.title, pick.start, pick.filter);
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setFileMode(QFileDialog::ExistingFile);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    if (!pick.caption.isEmpty())
        d.setLabelText(QFileDialog::FileName, pick.caption);
    if (!pick.button.isEmpty())
        d.setLabelText(QFileDialog::Accept, pick.button);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return QString();
    return d.selectedFiles().first();
}

} // namespace tv::ui
