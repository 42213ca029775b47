#pragma once

#include <QString>

namespace tv::store {
class Database;
}

namespace tv::shell {

struct Session;

// The business's country code as stored (gentemp.country, trimmed): what
// start-up takes for the country in force, and what the Utilities screen shows.
QString storedCountry(store::Database& db);
// Writes the country code (AUS, GB or NZ); the words follow at the next start.
void storeCountry(store::Database& db, const QString& code);

// Loads the country words of the business's country into the settings and
// names chart row 2 after the tax word.
void loadCountry(Session& s);
void renameTaxRow(Session& s);

} // namespace tv::shell
