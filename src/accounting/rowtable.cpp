/*
 * Moves single values between SQLite, a row in memory and the column rules. The functions that
 * take a Field pick the member's type from its kind and reach it through at(), which relies on
 * that kind and offset, so a Field may be used only with the row type it was built for. read()
 * fills a row on load; same() and valueOf() serve flush() when it looks for changed columns and
 * writes them.
 */
#include "accounting/rowtable.h"

namespace tv::accounting {

QString sqliteMessage(sqlite3* h) { return QString::fromUtf8(sqlite3_errmsg(h)); }

QDate isoDate(const unsigned char* t, int n)
{
    auto digit = [&](int i) { return t[i] >= '0' && t[i] <= '9'; };
    // Only the first ten characters count here, so "2024-07-01 09:30" gives 1 July 2024. A
    // well-formed but impossible date such as 2024-13-01 gives an invalid QDate.
    if (n >= 10 && digit(0) && digit(1) && digit(2) && digit(3) && t[4] == '-' && digit(5) && digit(6) && t[7] == '-'
        && digit(8) && digit(9)) {
        const int y = (t[0] - '0') * 1000 + (t[1] - '0') * 100 + (t[2] - '0') * 10 + (t[3] - '0');
        return QDate(y, (t[5] - '0') * 10 + (t[6] - '0'), (t[8] - '0') * 10 + (t[9] - '0'));
    }
    return QDate::fromString(QString::fromUtf8(reinterpret_cast<const char*>(t), n).trimmed(), Qt::ISODate);
}

void read(void* row, const Field& f, sqlite3_stmt* st, int col)
{
    switch (f.kind) {
    case Kind::Int: at<int>(row, f) = sqlite3_column_int(st, col); break;
    case Kind::Double: at<double>(row, f) = sqlite3_column_double(st, col); break;
    case Kind::Bool: at<bool>(row, f) = sqlite3_column_int(st, col) != 0; break;
    case Kind::Text: {
        const unsigned char* t = sqlite3_column_text(st, col);
        at<QString>(row, f) = t ? QString::fromUtf8(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st, col)) : QString();
        break;
    }
    case Kind::Date: {
        const unsigned char* t = sqlite3_column_type(st, col) == SQLITE_NULL ? nullptr : sqlite3_column_text(st, col);
        at<QDate>(row, f) = t ? isoDate(t, sqlite3_column_bytes(st, col)) : QDate();
        break;
    }
    }
}

QVariant valueOf(const void* row, const Field& f)
{
    switch (f.kind) {
    case Kind::Int: return at<int>(row, f);
    case Kind::Double: return at<double>(row, f);
    case Kind::Bool: return at<bool>(row, f) ? 1 : 0;
    case Kind::Text: return at<QString>(row, f);
    case Kind::Date: {
        const QDate& d = at<QDate>(row, f);
        // An unset date goes out as a null value rather than as empty text.
        return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant();
    }
    }
    return {};
}

bool same(const void* a, const void* b, const Field& f)
{
    switch (f.kind) {
    case Kind::Int: return at<int>(a, f) == at<int>(b, f);
    case Kind::Double: return at<double>(a, f) == at<double>(b, f);
    case Kind::Bool: return at<bool>(a, f) == at<bool>(b, f);
    case Kind::Text: return at<QString>(a, f) == at<QString>(b, f);
    case Kind::Date: return at<QDate>(a, f) == at<QDate>(b, f);
    }
    return true;
}

} // namespace tv::accounting
