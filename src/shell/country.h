#pragma once

namespace tv::shell {

struct Session;

// Loads the country words of the business's country into the settings and
// names chart row 2 after the tax word.
void loadCountry(Session& s);
void renameTaxRow(Session& s);

} // namespace tv::shell
