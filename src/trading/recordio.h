#pragma once
// Row mapping shared by the trading record functions and the recalculation.
#include "trading/records.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

namespace tv::store {
struct Column;
}

namespace tv::trading::io {

// Field lists in the order the row functions below read and write them. The
// first fields of a subclass-year or account-year are its identity (key, names,
// links, flags), the rest its figures.
inline constexpr int kSubclassYearIdentity = 12; // ntradno .. ldelete
inline constexpr int kAccountYearIdentity = 9;   // nglid .. ldelete
const QStringList& subclassYearFields();
const QStringList& accountYearFields();
const QStringList& movementFields();
const QStringList& transferFields();

// Row readers: the rid in column 0 and the fields after it.
SubclassYear subclassYearFrom(const QSqlQuery& q);
AccountYear accountYearFrom(const QSqlQuery& q);
Movement movementFrom(const QSqlQuery& q);
Transfer transferFrom(const QSqlQuery& q);

QVariantList valuesOf(const SubclassYear& r);
QVariantList valuesOf(const AccountYear& r);
QVariantList valuesOf(const Movement& r);
QVariantList valuesOf(const Transfer& r);

// Prepared statements for many writes to one table: values are bound in the
// order of `fields` and pass through the table's column rules.
class RowWriter {
public:
    RowWriter(store::Database& db, const QString& table, const QStringList& fields);
    qint64 insert(const QVariantList& values);
    void update(qint64 rid, const QVariantList& values);
    void remove(qint64 rid);

private:
    void bind(QSqlQuery& q, const QVariantList& values);
    void run(QSqlQuery& q, const QString& what);
    store::Database& db_;
    QString table_;
    QStringList fields_;
    QList<const store::Column*> columns_;
    QSqlQuery insert_, update_, remove_;
    bool insertReady_ = false, updateReady_ = false, removeReady_ = false;
};

} // namespace tv::trading::io
