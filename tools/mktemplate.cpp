// Writes a shipped workbook from its text (the chart template EXPORT/cofa.xlsx,
// the trial balance EXPORT/EXPTRIAL.xlsx): the first line is the heading row,
// every later line a sheet row. Numbers go in as numbers, empty fields as
// empty cells.
//   tillvane-mktemplate TEXT.csv OUT.xlsx
#include "platform/delimited.h"
#include "platform/spreadsheet.h"
#include "store/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: tillvane-mktemplate TEXT.csv OUT.xlsx\n");
        return 2;
    }
    try {
        const QList<QStringList> lines = tv::platform::readDelimited(QString::fromLocal8Bit(argv[1]));
        if (lines.isEmpty())
            throw tv::Error(QStringLiteral("The template text is empty."));
        QList<QVariantList> rows;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            QVariantList r;
            for (const QString& f : lines[i]) {
                bool number = false;
                const double d = f.toDouble(&number);
                r << (f.isEmpty() ? QVariant() : number ? QVariant(d) : QVariant(f));
            }
            rows << r;
        }
        const QString out = QString::fromLocal8Bit(argv[2]);
        QDir().mkpath(QFileInfo(out).absolutePath());
        tv::platform::writeWorkbook(out, lines.first(), rows, QStringLiteral("cofa"));
    } catch (const tv::Error& e) {
        std::fprintf(stderr, "%s\n", e.text().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
