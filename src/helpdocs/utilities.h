#pragma once
#include <QString>

namespace tv::store {
class Database;
}

namespace tv::helpdocs {

// The Utilities access code: the entry is compared with the salted hash kept
// in sysdata's settings (the code itself is never stored or shown).
bool isAccessCode(store::Database& sys, const QString& entered);

// The four code boxes: leaving a box keeps what it holds as that position's
// character and shows "*" instead; a box left showing "*" keeps the character
// it had. The entry is the four characters joined and trimmed.
class CodeEntry {
public:
    QString leave(int box, const QString& shown);
    QString entry() const;
    void clear();

private:
    QString chars_[4];
};

// Change Base Year: every plan-year field moves five years on together, in
// one transaction (the caller saves a safety copy first).
inline constexpr int kBaseYearShift = 5;
void changeBaseYear(store::Database& db);

} // namespace tv::helpdocs
