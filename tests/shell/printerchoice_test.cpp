/*
 * Chooses a default printer and a PDF printer through a scripted picker, then restarts on the same
 * program folder to see what was kept. The default printer goes with a file, printers.ini, and the
 * PDF printer with the database field general.defaultpdf, so both places are checked. A session
 * must be ended before the next one starts on its folder, which the Restarts helper takes care of.
 * The last test goes through the menu's targets instead, with global hooks for the picker, the
 * printer list and the messages.
 */
#include "session/printerchoice.h"
#include "shell/screens/printerchoice.h"
#include "session/session.h"
#include "store/error.h"
#include "testsupport.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QPrinterInfo>

#include <memory>

using namespace tv;

namespace {

// The first name is the system's default printer, the list holds the installed ones. The virtual
// printer in it is what start-up detects as "PDFCreator", the PDF name the tests begin with.
const platform::PrinterList kMachine{"Office laser", {"Office laser", "Label printer", "PDFCreator Virtual Printer"}};
const QString kLongPdf = QStringLiteral("Accounts department colour PDF printer on the farm office network");

// One program folder started and restarted with the same printers.
struct Restarts {
    test::ProgramFolderFixture pf;
    std::unique_ptr<shell::Session> s;
    // Ends the running session first, because a second one on the same folder is refused. That
    // destroys the old Session, so a reference from an earlier start() must not be used after this
    // call.
    shell::Session& start(const platform::PrinterList& printers = kMachine)
    {
        stop();
        s = std::make_unique<shell::Session>();
        s->folder = shell::ProgramFolder(pf.root());
        shell::startSession(*s, printers);
        return *s;
    }
    void stop()
    {
        if (s)
            shell::endSession(*s);
        s.reset();
    }
    ~Restarts() { stop(); }
};

// Makes a picker that answers at once. An empty name stands for Cancel; asked, when given,
// receives the printer the picker was opened on and must outlive the picker.
shell::PrinterPicker answer(const QString& name, QString* asked = nullptr)
{
    return [name, asked](const QString& current) {
        if (asked)
            *asked = current;
        return name;
    };
}

TEST(PrinterChoice, ChoicesAreKeptAcrossARestart)
{
    Restarts r;
    const QString systemDefault = QPrinterInfo::defaultPrinterName();
    shell::Session& s = r.start();
    EXPECT_EQ(s.g.gbldefaultprinter, "Office laser");
    EXPECT_EQ(s.g.gblprintername, "PDFCreator");
    s.db.exec("UPDATE general SET num46=0");

    QString asked;
    EXPECT_TRUE(shell::chooseDefaultPrinter(s, answer("Label printer", &asked), kMachine.installed));
    EXPECT_EQ(asked, "Office laser") << "the picker opens on the printer chosen now";
    EXPECT_EQ(s.g.gbldefaultprinter, "Label printer");
    EXPECT_TRUE(QFileInfo::exists(r.pf.path("printers.ini")));

    // The long name is not among the machine's printers, so it is added to the installed list for
    // this call; a name outside the list is refused.
    EXPECT_TRUE(shell::choosePdfPrinter(s, answer(kLongPdf), kMachine.installed + QStringList{kLongPdf}));
    EXPECT_EQ(s.g.gblprintername, kLongPdf);
    EXPECT_EQ(s.db.scalar("SELECT defaultpdf FROM general").toString(), kLongPdf) << "the whole name is kept";
    EXPECT_EQ(s.db.scalar("SELECT num46 FROM general").toInt(), 0) << "a printer choice makes no backup due";
    EXPECT_EQ(s.g.gblprinter, 1);

    // From here on again is the session to read; s went with the restart.
    shell::Session& again = r.start();
    EXPECT_EQ(again.g.gbldefaultprinter, "Label printer");
    EXPECT_EQ(again.g.gblprintername, kLongPdf);
    EXPECT_TRUE(again.notices.isEmpty());
    EXPECT_EQ(QPrinterInfo::defaultPrinterName(), systemDefault) << "the system's default printer is never changed";
}

TEST(PrinterChoice, CancelKeepsThePreviousChoice)
{
    Restarts r;
    shell::Session& s = r.start();
    ASSERT_TRUE(shell::chooseDefaultPrinter(s, answer("Label printer"), kMachine.installed));
    ASSERT_TRUE(shell::choosePdfPrinter(s, answer(platform::builtInPdfPrinterName()), kMachine.installed));

    // A null QString is the cancelled picker. The result is false and no exception is thrown,
    // unlike for a name that is refused.
    EXPECT_FALSE(shell::chooseDefaultPrinter(s, answer(QString()), kMachine.installed));
    EXPECT_FALSE(shell::choosePdfPrinter(s, answer(QString()), kMachine.installed));
    EXPECT_EQ(s.g.gbldefaultprinter, "Label printer");
    EXPECT_EQ(s.g.gblprintername, platform::builtInPdfPrinterName());
    EXPECT_EQ(s.db.scalar("SELECT defaultpdf FROM general").toString(), platform::builtInPdfPrinterName());

    shell::Session& again = r.start();
    EXPECT_EQ(again.g.gbldefaultprinter, "Label printer");
    EXPECT_EQ(again.g.gblprintername, platform::builtInPdfPrinterName());
}

// Print goes to a real printer: the PDF writer and unknown names are refused
// and change nothing.
TEST(PrinterChoice, RefusesWhatCannotPrint)
{
    Restarts r;
    shell::Session& s = r.start();
    for (const QString& bad : {platform::builtInPdfPrinterName(), QStringLiteral("Gone printer")}) {
        EXPECT_THROW(shell::chooseDefaultPrinter(s, answer(bad), kMachine.installed), Error) << bad;
        EXPECT_EQ(s.g.gbldefaultprinter, "Office laser");
    }
    EXPECT_THROW(shell::choosePdfPrinter(s, answer("Gone printer"), kMachine.installed), Error);
    EXPECT_EQ(s.g.gblprintername, "PDFCreator");
    EXPECT_EQ(s.db.scalar("SELECT defaultpdf FROM general").toString(), "");
    // The file appears with the first accepted choice, so its absence shows that the refusals came
    // before the write.
    EXPECT_FALSE(QFileInfo::exists(r.pf.path("printers.ini")));
}

TEST(PrinterChoice, AChosenPrinterThatHasGoneGivesWayToTheSystemDefault)
{
    Restarts r;
    ASSERT_TRUE(shell::chooseDefaultPrinter(r.start(), answer("Label printer"), kMachine.installed));
    // The restart offers one printer, so the stored "Label printer" cannot be used. The fallback
    // holds for this session alone: the stored choice is kept, which the last check proves by
    // starting with the full list again.
    shell::Session& s = r.start({"Office laser", {"Office laser"}});
    EXPECT_EQ(s.g.gbldefaultprinter, "Office laser");
    ASSERT_EQ(s.notices.size(), 1);
    EXPECT_TRUE(s.notices[0].contains("Label printer"));
    // It comes back when the printer does.
    EXPECT_EQ(r.start().g.gbldefaultprinter, "Label printer");
}

// The menu's targets show the picker and act on its answer.
TEST(PrinterChoice, MenuTargetsUseThePicker)
{
    Restarts r;
    shell::Session& s = r.start();
    shell::screens::setInstalledPrinters([] { return kMachine.installed; });
    QString answerWith = "Label printer";
    // The picker reads answerWith by reference, so assigning a new name below changes what the
    // next opened target is told.
    shell::screens::setPrinterPicker([&](QWidget*, const QString&) { return answerWith; });
    QList<ui::Message> messages;
    ui::setMessageHook([&](const ui::Message& m) {
        messages << m;
        return false;
    });

    EXPECT_TRUE(ui::openTarget("defaultprinter", s, nullptr));
    EXPECT_EQ(s.g.gbldefaultprinter, "Label printer");
    answerWith = platform::builtInPdfPrinterName();
    EXPECT_TRUE(ui::openTarget("defaultpdf", s, nullptr));
    EXPECT_EQ(s.g.gblprintername, platform::builtInPdfPrinterName());
    EXPECT_TRUE(messages.isEmpty()) << "neither shows a message of its own";

    EXPECT_TRUE(ui::openTarget("defaultprinter", s, nullptr)); // the PDF writer as default printer
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, ui::MessageKind::Error);
    EXPECT_EQ(s.g.gbldefaultprinter, "Label printer");

    // The hooks refer to local variables of this test and must be taken out before those go, or a
    // later test would call into dead ones.
    ui::setMessageHook(nullptr);
    shell::screens::setPrinterPicker(nullptr);
    shell::screens::setInstalledPrinters(nullptr);
}

} // namespace
