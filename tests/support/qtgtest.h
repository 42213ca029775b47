/*
 * Puts its overloads in the global namespace, where the Qt types live, so that argument-dependent
 * lookup finds them from inside GoogleTest.
 */
#pragma once
// Lets GoogleTest print Qt values in failure messages. Included in every test.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <ostream>

inline std::ostream& operator<<(std::ostream& os, const QString& s) { return os << s.toStdString(); }
// The quotes make an empty text or trailing blanks visible in a failure message.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QDate& d, std::ostream* os) { *os << d.toString(Qt::ISODate).toStdString(); }
inline void PrintTo(const QVariant& v, std::ostream* os) { *os << v.toString().toStdString(); }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << l.join(QStringLiteral("|")).toStdString(); }
