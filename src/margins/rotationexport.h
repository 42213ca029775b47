#pragma once
#include <QString>

namespace tv::store {
class Database;
}

namespace tv::margins {

// The file "Export rotations to Excel" offers: EXPORT/exprotations.xlsx of the
// program folder.
QString defaultRotationExportPath(const QString& exportDir);

// Why a typed export path is refused, empty when it may be written: the file
// name must be a plain name ending in ".xlsx" and its folder must exist or be
// one the program can create.
QString rotationExportPathProblem(const QString& path);

// Writes every `padd` row, with its enterprise-year's name, to the workbook at
// path (replacing a file there) and returns the number of rows. Throws
// tv::Error, the old file left in place.
int exportRotations(store::Database& db, const QString& path);

} // namespace tv::margins
