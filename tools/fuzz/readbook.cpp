// libFuzzer target for the workbook parser (the code the reader program runs).
// Built and run by tools/fuzz-readbook.sh, never by ./test.
#include "platform/sheetparse.h"

#include <QBuffer>
#include <QString>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // freexl and libzip read from a path: hand them an in-memory file.
    const int fd = memfd_create("book", 0);
    if (fd < 0)
        return 0;
    if (size > 0 && write(fd, data, size) != ssize_t(size)) {
        close(fd);
        return 0;
    }
    const QString path = QStringLiteral("/proc/self/fd/%1").arg(fd);
    try {
        const tv::platform::SparseSheet s = tv::platform::parseWorkbook(path);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        tv::platform::reply::writeCells(out, s);
    } catch (const tv::Error&) {
    } catch (const std::bad_alloc&) {
    }
    close(fd);
    return 0;
}
