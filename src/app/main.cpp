#include "shell/screens/program.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tillvane"));
    // The program folder is the folder current at start.
    return tv::shell::screens::runProgram(QDir::currentPath());
}
