/*
 * Runs the File menu's two printer choices by handing a picker and the list of installed printers
 * to the session's choosing functions. Both can be replaced through setters; without a replacement
 * the platform's are used.
 */
#include "shell/screens/printerchoice.h"

#include "session/session.h"
#include "store/error.h"
#include "ui/messages.h"
#include "ui/registry.h"
#include "ui/reportbuttons.h"

namespace tv::shell::screens {

namespace {

PickerFactory& picker()
{
    static PickerFactory p;
    return p;
}

std::function<QStringList()>& installedList()
{
    static std::function<QStringList()> f;
    return f;
}

PrinterPicker pickerFor(QWidget* parent)
{
    // Looks the replacement up when the picker is called, so an empty factory falls through to the
    // platform's picker.
    return [parent](const QString& current) {
        if (picker())
            return picker()(parent, current);
        return ui::choosePrinter(parent, current);
    };
}

// Asked afresh for every command, so nothing is remembered between two choices.
QStringList installed() { return installedList() ? installedList()() : platform::systemPrinters().installed; }

// Only a store Error is shown here; other exceptions travel on to the caller.
void run(QWidget* parent, const std::function<void()>& action)
{
    try {
        action();
    } catch (const Error& e) {
        ui::showError(parent, e);
    }
}

const ui::TargetRegistration defaultPrinter(QStringLiteral("defaultprinter"), [](Session& s, QWidget* parent) {
    selectDefaultPrinter(s, parent);
});
const ui::TargetRegistration defaultPdf(QStringLiteral("defaultpdf"), [](Session& s, QWidget* parent) { selectDefaultPdf(s, parent); });

} // namespace

void selectDefaultPrinter(Session& s, QWidget* parent)
{
    run(parent, [&] { chooseDefaultPrinter(s, pickerFor(parent), installed()); });
}

void selectDefaultPdf(Session& s, QWidget* parent)
{
    run(parent, [&] { choosePdfPrinter(s, pickerFor(parent), installed()); });
}

void setPrinterPicker(PickerFactory p) { picker() = std::move(p); }

void setInstalledPrinters(std::function<QStringList()> f) { installedList() = std::move(f); }

} // namespace tv::shell::screens
