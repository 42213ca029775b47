#pragma once
#include "store/tabledef.h"

#include <QList>
#include <QString>

namespace tv::store {

class Database;

// Schema versions are handled as whole thousandths (5.093 -> 5093), so that no
// comparison of binary fractions decides which step runs.
int versionCode(double version);
double versionValue(int code);
QString versionText(int code); // "5.093"

inline constexpr int kBaselineCode = 5001;
inline constexpr int kCurrentCode = 5093;

// One structure change of a step. The same record is applied two ways: to the
// layout in memory (which is how the current layout is derived from the
// baseline) and to a real database (which is how a data set is upgraded).
struct SchemaChange {
    enum Kind {
        AddColumns,  // columns appended to the end of `table`, in order
        CreateTable, // a new table with `columns` and `indexes`
        ChangeType,  // each of `columns` replaces the column of that name
        AddIndexes,  // `indexes` added to `table`
    };
    Kind kind;
    QString table;
    QList<Column> columns;
    QList<Index> indexes;
};

// The rows a step writes (inside the step's transaction, after its changes).
// sys is the shipped sysdata database.
using StepRows = void (*)(Database& db, Database& sys);

struct SchemaStep {
    int tests;  // the version that starts the step
    int writes; // the version the step stores
    QList<SchemaChange> changes;
    StepRows rows = nullptr;
};

// Every step from 5.001 to 5.093, in the order they are tested. The last
// steps may test and write the current version: they only add indexes and
// run on every data set that lacks them.
const QList<SchemaStep>& schemaChain();

// The step that runs on a data set at this version, or nullptr.
const SchemaStep* stepTesting(int code);

// A version this program can read: one the chain starts from, or the current one.
bool isKnownVersion(int code);

// The business tables as a data set at `code` holds them: the baseline with
// every step up to that version applied.
QList<TableDef> layoutAt(int code);

// Applies one step's structure changes to a database. Each change is
// idempotent: a column, table or index that is already there is left alone,
// so a step can be run again on a data set where an earlier attempt went part
// of the way. A table the step alters but that is missing is an error.
void applyChanges(Database& db, const SchemaStep& step);

// True when the step only adds indexes and the database has them all already.
bool indexesInPlace(Database& db, const SchemaStep& step);

// Creates every business table of the layout at `code` in an empty database.
void createBusinessSchemaAtCode(Database& db, int code);

// Copies the shipped adjustment types (sysdata adjusttype2) into adjusttype:
// every master row, matched by num, is added or overwritten; rows the master
// list does not name are kept. Runs in the caller's transaction.
void refreshAdjustTypes(Database& db, Database& sys);

} // namespace tv::store
