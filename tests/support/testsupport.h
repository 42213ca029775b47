#pragma once
#include <QString>
#include <QTemporaryDir>

namespace tv::test {

// A fresh program folder in a temporary directory, with the shipped folders
// (sysdata, demobkup, bmps, reports) laid into it as ./run lays them.
class ProgramFolderFixture {
public:
    explicit ProgramFolderFixture(bool withShipped = true);
    QString root() const { return dir_.path(); }
    QString path(const QString& rel) const;

private:
    QTemporaryDir dir_;
};

// Copies the shipped folders into root.
void layShipped(const QString& root);

QString shippedDir();
QString sourceDir();

// A file's whole text.
QString readText(const QString& path);
// The text of a PDF, page by page (pdftotext -layout); empty when it cannot be read.
QStringList pdfPages(const QString& pdf);
QString pdfText(const QString& pdf);
void writeText(const QString& path, const QString& text);

} // namespace tv::test
