#pragma once
#include "session/printerchoice.h"

class QWidget;

namespace tv::shell::screens {

// The File menu's "Select default printer" (target "defaultprinter") and
// "Select default PDF" (target "defaultpdf"): each shows the printer picker
// and acts on its answer; a cancel keeps the choice as it was.
void selectDefaultPrinter(Session& s, QWidget* parent);
void selectDefaultPdf(Session& s, QWidget* parent);

// Replaces the printer picker (tests): called with the parent and the
// current choice, returns the chosen name or empty for cancel. Null puts the
// platform's picker back.
using PickerFactory = std::function<QString(QWidget* parent, const QString& current)>;
void setPrinterPicker(PickerFactory picker);

// The printers offered; tests replace the installed list of the machine.
void setInstalledPrinters(std::function<QStringList()> installed);

} // namespace tv::shell::screens
