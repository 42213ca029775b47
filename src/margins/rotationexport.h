#pragma once
#include <QString>

namespace tv::store {
class Database;
}
namespace tv::shell {
class ProgramFolder;
}

namespace tv::margins {

// The file "Export rotations to Excel" offers: EXPORT/exprotations.xlsx of the
// program folder.
QString defaultRotationExportPath(const QString& exportDir);

// The file a typed export path names (a relative one from the program
// folder), and why it is refused, empty when it may be written: the program's
// check of output paths for a workbook ending in ".xlsx".
QString rotationExportPath(const shell::ProgramFolder& folder, const QString& typed);
QString rotationExportPathProblem(const shell::ProgramFolder& folder, const QString& typed);

// Writes every `padd` row, with its enterprise-year's name, to the workbook the
// typed path names (replacing a file there) and returns the number of rows.
// Throws tv::Error, the old file left in place.
int exportRotations(store::Database& db, const shell::ProgramFolder& folder, const QString& typed);

} // namespace tv::margins
