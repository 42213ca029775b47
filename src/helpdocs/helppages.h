#pragma once
#include <QString>

namespace tv::store {
class Database;
}

namespace tv::helpdocs {

// The screen-help pages live in two shipped tables of sysdata: docugbr holds
// the British wording, docu the wording for every other country.
bool isBritish(const QString& country);
QString screenHelpTable(const QString& country);

// One screen-help page as the viewer found it when it opened. rid is 0 when
// the table has no page of that number; the text is then empty.
struct HelpPage {
    QString table;
    int docid = 0;
    qint64 rid = 0;
    QString text;
    bool exists() const { return rid != 0; }
};

// Looks the page up by its number in the table the country reads.
HelpPage readHelpPage(store::Database& sys, const QString& country, int docid);

enum class SaveResult {
    Saved,     // the new text is stored
    NoPage,    // the page number has no row: nothing is written, no row is made
    Conflict,  // the stored text changed since the page was read: it is kept
};

// Writes text into the page's dname, and nothing else, in one transaction.
// Throws tv::Error when the shipped database cannot be written.
SaveResult saveHelpPageText(store::Database& sys, const HelpPage& page, const QString& text);

} // namespace tv::helpdocs
