#pragma once
#include <QString>

#include <functional>

class QWidget;

namespace tv::ui {

// Folder and file pickers. Both return an empty string when cancelled. Tests
// answer them through the hook instead of a dialog.
QString pickFolder(QWidget* parent, const QString& title, const QString& start);

struct FilePick {
    QString title;   // the window title
    QString filter;  // e.g. "*.zip"
    QString caption; // beside the file name
    QString button;  // the confirm button
    QString start;   // the folder it opens in
};
QString pickFile(QWidget* parent, const FilePick& pick);

// For tests: when set, a picker returns the hook's answer (given what was asked).
using PickerHook = std::function<QString(const QString& title)>;
void setPickerHook(PickerHook hook);

} // namespace tv::ui
