// The imports' refusals and results as a user reads them: one or two short
// sentences saying what happened and what to do, naming only files there are
// and none of the program's hidden work files.
#include "imports/importbatch.h"
#include "imports/template.h"
#include "platform/spreadsheet.h"
#include "sessionfixture.h"
#include "store/error.h"
#include "store/schema.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

using namespace tv;

namespace {

// Sentences end at a full stop, question or exclamation mark followed by a
// blank and a capital (or a quotation mark), or at the end of the text.
int sentences(const QString& text)
{
    // The look-ahead keeps the dots inside file names and decimals from counting. "1 line posted.
    // See CFFY.csv." gives 2: the stop before "See" and the one at the end, but not the one before
    // "csv".
    static const QRegularExpression end(QStringLiteral("[.!?](?=\\s+[A-Z\"(]|\\s*$)"));
    return int(text.count(end));
}

// Every file name the text gives (name.ext) stands somewhere in folders.
QStringList missingFiles(const QString& text, const QStringList& folders)
{
    // A name holds no blanks here, so of "the workbook padded.xlsx" only "padded.xlsx" is taken.
    // Endings not listed are not looked for.
    static const QRegularExpression file(QStringLiteral("[A-Za-z0-9_~-]+\\.(?:xlsx|xls|csv|db|zip|bak|part)\\b"));
    QStringList missing;
    for (auto it = file.globalMatch(text); it.hasNext();) {
        const QString name = it.next().captured(0);
        bool found = false;
        // Subfolders are searched too, so a file in EXPORT is found from the program folder. One
        // hit in any folder is enough, and ends the search for that name.
        for (const QString& f : folders)
            for (QDirIterator d(f, {name}, QDir::Files, QDirIterator::Subdirectories); d.hasNext() && !found; d.next())
                found = true;
        if (!found)
            missing << name;
    }
    return missing;
}

// One message to be checked: a label for the log, the code that provokes it, and the text it must
// hold. The folder list comes in holding the program folder, and a case adds to it when its
// message names a file kept elsewhere.
struct MessageCase {
    const char* what;
    // Gives the message in the fixture's program folder; the folders are
    // where the files it may name are.
    std::function<QString(test::SessionFixture&, QStringList& folders)> message;
    const char* says; // a part of the message that must stand in it
};

// Turns a refusal into its text, so refusals and batch remarks can go through the same checks. If
// f throws nothing, the text returned matches no case's expected words and the case fails.
// Exceptions other than Error pass through.
QString thrown(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.text();
    }
    return QStringLiteral("(no refusal)");
}

// What the batch says of a cashflow file (the shipped one when empty) on the
// demonstration farm, after prepare has changed what a route reads; only
// cashentry.csv is in the folder.
QString batchRemarks(test::SessionFixture& f, const QString& cashentry, const std::function<void(store::Database&)>& prepare)
{
    QString text = cashentry;
    if (text.isEmpty()) {
        QFile in(test::shippedDir() + QStringLiteral("/AUTOENTRY/cashentry.csv"));
        if (in.open(QIODevice::ReadOnly))
            text = QString::fromUtf8(in.readAll());
    }
    const QString folder = f.pf.path(QStringLiteral("AUTOENTRY"));
    QDir(folder).removeRecursively();
    QDir(f.pf.root()).mkpath(QStringLiteral("AUTOENTRY"));
    test::writeText(folder + QStringLiteral("/cashentry.csv"), text);
    // The changes are made before the batch reads the database, and outlast this function: undoing
    // them is left to the caller's transaction.
    prepare(f.s.db);
    imports::ImportBatchHooks h;
    h.ask = [](const QString&) { return true; };
    const imports::ImportBatchResult r = imports::importBatch(f.s.db, f.pf.root(), h);
    // Takes the remarks of the last file in the result. With no files the index is -1, for which
    // value() gives an empty entry instead of failing. Remarks are joined by line ends, which the
    // sentence count treats as blanks.
    return r.files.value(r.files.size() - 1).remarks.join(u'\n');
}

const QString kNoChange;
void nothing(store::Database&) {}

} // namespace

// Runs every case against one shared session and holds each message to the same rules: the
// expected words, one or two sentences, no hidden work file, and no file name that cannot be
// found. Database changes are rolled back after each case, but files written to disk stay, so
// batchRemarks empties AUTOENTRY each time it runs.
TEST(ImportMessages, SayWhatHappenedAndWhatToDoInTwoSentences)
{
    const QList<MessageCase> cases = {
        {"a workbook the reader runs out of memory on",
         [](test::SessionFixture&, QStringList& folders) {
             QTemporaryDir dir;
             const QString reader = dir.filePath(QStringLiteral("limited"));
             test::writeText(reader, QStringLiteral("#!/bin/sh\nulimit -v 100000\nexec \"%1\" \"$1\"\n").arg(QStringLiteral(TV_READBOOK_PATH)));
             QFile::setPermissions(reader, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
             platform::setWorkbookReader(reader);
             const QString fixtures = test::sourceDir() + QStringLiteral("/tests/fixtures/platform");
             // The workbook lies among the test fixtures, not in the program folder, so the check
             // on file names has to look here as well.
             folders << fixtures;
             const QString said = thrown([&] { platform::readWorkbook(fixtures + QStringLiteral("/padded.xlsx")); });
             // The setting is global and the script vanishes with dir when this case returns, so
             // it is put back before any later case reads a workbook. thrown() has caught the
             // refusal by then, so this line is reached.
             platform::setWorkbookReader(QString());
             return said;
         },
         "The workbook padded.xlsx could not be read: it is damaged, or too large for Tillvane to read."},
        {"a workbook the program exported given as a template",
         [](test::SessionFixture& f, QStringList&) {
             QStringList fields;
             // The headings come from the schema, so the workbook carries the very columns of that
             // table and can be known as an export by them, whatever its file name.
             for (const store::Column& c : store::businessTable(QStringLiteral("expbssumm")).columns)
                 fields << c.name;
             const QString path = f.pf.path(QStringLiteral("EXPORT/expPLsummary.xlsx"));
             platform::writeWorkbook(path, fields, {{"Trading Profit & Loss", "Trading Profit & Loss", 1}, {"Wool sales", "Sales", 2}});
             return thrown([&] { imports::readTemplate(f.s.db, path); });
         },
         "is a table Tillvane exported, not a chart-of-accounts template"},
        {"the batch: a sales row of an enterprise without head or area",
         [](test::SessionFixture& f, QStringList&) { return batchRemarks(f, kNoChange, nothing); },
         "Contract harvesting: each month went to Contract harvesting as a quantity of 1 at the month's amount, as "
         "Contract harvesting has no head or area in 2026."},
        {"the batch: a livestock account whose enterprise has no head",
         [](test::SessionFixture& f, QStringList&) {
             return batchRemarks(f, QStringLiteral("\"Sheep sales\",103,1,1,0,0,0,0,4800,0,0,0,0,0,0,0,0\n"),
                                 [](store::Database& db) { db.exec("UPDATE ent SET num=0 WHERE entone=5"); });
         },
         "Sheep sales: each month went to Merino ewes as 1 head at the month's amount, as Merino ewes has no head in 2026."},
        {"the batch: a crop without a yield",
         [](test::SessionFixture& f, QStringList&) {
             return batchRemarks(f, QStringLiteral("\"Wheat sales\",101,1,1,0,0,0,0,0,0,0,216920,0,0,0,0,0\n"),
                                 [](store::Database& db) { db.exec("UPDATE ent SET yield=0 WHERE entone=1"); });
         },
         "Wheat sales: the sales went to Wheat at their amounts, but the share of its crop they sold could not be worked out, "
         "as Wheat has no yield in 2026. Enter its yield on \"Select enterprises used each year\", then import again."},
        {"the batch: a row whose months add up to 0",
         [](test::SessionFixture& f, QStringList&) {
             // 500 and -500 cancel out, so there is no row total to divide by, though two months
             // do hold amounts.
             return batchRemarks(f, QStringLiteral("\"Wool sales\",107,1,1,0,0,0,0,500,-500,0,0,0,0,0,0,0\n"), nothing);
         },
         "Wool sales: each month went to Merino ewes as a quantity of 1 at the month's amount, as the row's months add up to 0"},
        {"the batch: a crop group row whose months add up to 0",
         [](test::SessionFixture& f, QStringList&) {
             return batchRemarks(f, QStringLiteral("\"Chemicals\",208,2,-1,0,0,0,700,-700,0,0,0,0,0,0,0,0\n"), nothing);
         },
         "Chemicals: each month went to the crop enterprises, shared by area, as a quantity of 1"},
        {"the batch: a crop group without area",
         [](test::SessionFixture& f, QStringList&) {
             return batchRemarks(f, QStringLiteral("\"Chemicals\",208,2,-1,0,0,0,700,0,0,0,0,0,0,0,0,0\n"), [](store::Database& db) {
                 // With entone at -1 the message speaks of pasture enterprises, while the case
                 // before, with the same account and the same -1 in its row, speaks of crops. The
                 // group thus follows the nominal table, not the file.
                 db.exec("UPDATE nominal SET entone=-1 WHERE nglid=208");
                 // Both tables are cleared so that no area is left to share the 700 by, and the
                 // expected result is that nothing is posted.
                 db.exec("DELETE FROM padd");
                 db.exec("DELETE FROM entsize");
             });
         },
         "Chemicals: nothing was posted, as no pasture enterprise has an area in 2026."},
    };
    test::SessionFixture f;
    // Catches a name that begins with a dot after a blank, slash, quotation mark or bracket, as
    // well as work.db and the endings .part and .partial. The dot in "padded.xlsx" follows a
    // letter and is let through.
    static const QRegularExpression hidden(QStringLiteral("(^|[\\s/\\\\\"(])\\.[A-Za-z]|\\bwork\\.db\\b|\\.part\\b|\\.partial\\b"));
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList folders{f.pf.root()};
        // Declared outside the block so that the text outlives the rollback; the checks need only
        // the text and the files on disk.
        QString said;
        {
            store::Transaction undone(f.s.db); // each case looked at, then rolled back
            said = c.message(f, folders);
        }
        std::printf("[ message  ] %s:\n             %s\n", c.what, qPrintable(said));
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.says))) << said.toStdString();
        EXPECT_GE(sentences(said), 1) << said.toStdString();
        EXPECT_LE(sentences(said), 2) << said.toStdString();
        EXPECT_FALSE(said.contains(hidden)) << said.toStdString();
        EXPECT_EQ(missingFiles(said, folders), QStringList()) << said.toStdString();
    }
}
