#pragma once
#include <QString>

namespace tv::platform {

// The entry of dir whose name equals name without regard to letter case,
// blanks trimmed, and of exactly the same length; empty when there is none.
// Fixed names (data, EXPORT, demobkup, cofa.xls, ...) are found this way.
QString findCaseless(const QString& dir, const QString& name);

// The path of name in dir: the existing entry of any letter case, else dir/name
// spelt as given (the spelling a new file or folder is created with).
QString pathCaseless(const QString& dir, const QString& name);

// Copies every file of from into to (to is created); existing files of the same
// name are replaced. Throws tv::Error naming the file that failed.
void copyFolderFiles(const QString& from, const QString& to);

} // namespace tv::platform
