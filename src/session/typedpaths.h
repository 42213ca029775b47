#pragma once
#include <QString>

namespace tv::shell {

class ProgramFolder;

// A path the user typed, absolute and cleaned: "/" and "\" both separate
// folders, and a relative path is taken from the program folder, never from
// the process's current folder. Empty when the text is blank.
QString resolveTypedPath(const ProgramFolder& folder, const QString& typed);

// Why the program must not write a file it makes (an export, a PDF) at path,
// an absolute path; empty when it may. Refused: a name that does not end in
// extension (".xlsx", ".csv", ".pdf"; any letter case) or is no plain file
// name; a folder; and, inside the program folder, anything in the data sets
// (data, demo, demobkup), in the program's own folders (sysdata, bmps,
// reports, ...) or in a backup folder, which is every other sub-folder but
// the ones the program exchanges files through (EXPORT, AUTOENTRY, input,
// output). Links are followed, and folder names compared without regard to
// letter case, so no spelling of a path gets round the check.
QString outputPathProblem(const ProgramFolder& folder, const QString& path, const QString& extension);

// The title a refused output path stands under.
inline constexpr const char* kOutputPathTitle = "Checking file name";

// outputPathProblem as a tv::Refusal of what the user typed or picked.
void refuseOutputPath(const ProgramFolder& folder, const QString& path, const QString& extension);

// resolveTypedPath, then refuseOutputPath; an empty name is refused too.
QString requireOutputPath(const ProgramFolder& folder, const QString& typed, const QString& extension);

} // namespace tv::shell
