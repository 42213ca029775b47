// tillvane-readbook FILE: reads the first sheet of a workbook and writes it to
// standard output as the reply Tillvane expects (platform/sheetparse.h).
// Tillvane starts it for every workbook that comes from outside, so a file
// that crashes the parser or exhausts memory ends this program, not Tillvane.
#include "platform/sheetparse.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <new>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 64;
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return 65;
    const QString path = QFile::decodeName(argv[1]);
    try {
        const tv::platform::SparseSheet s = tv::platform::parseWorkbook(path);
        tv::platform::reply::writeCells(out, s);
    } catch (const tv::Error& e) {
        tv::platform::reply::writeError(out, e.text());
    } catch (const std::bad_alloc&) {
        tv::platform::reply::writeError(out, tv::platform::outOfMemory(path).text());
    }
    out.flush();
    return out.error() == QFileDevice::NoError ? 0 : 66;
}
