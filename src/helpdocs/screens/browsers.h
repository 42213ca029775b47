#pragma once
#include "helpdocs/helptables.h"
#include "ui/screen.h"

#include <QList>
#include <QVariantMap>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tv::helpdocs::screens {

// "Documentation for screen helps" (two lists, by topic and by screen help
// name) and "Documentation for concepts" (one list and the page number): the
// pages read under the edition filter, printed on the default printer.
class HelpBrowser : public ui::Screen {
    Q_OBJECT
public:
    enum class Kind { ScreenHelp, Concepts };
    HelpBrowser(shell::Session& s, Kind kind, QWidget* parent = nullptr);

    QComboBox* topics;  // "By topic:" / "Contents:"
    QComboBox* names;   // "By screen help name:" (screen help only)
    QLineEdit* pageNo;  // "Page No:" (concepts only)
    QPlainTextEdit* text;
    QPushButton* printThis;
    QPushButton* printAll;
    QPushButton* exitButton;

    QString table() const { return table_; }
    int currentPage() const { return page_; }
    // Choosing a title in the first or the second list.
    void chooseTopic(const QString& title);
    void chooseName(const QString& title);
    // What the print buttons print.
    QList<QVariantMap> thisPageRows();
    QList<QVariantMap> allPageRows();
    QString layoutName() const;

private:
    void showPage(int docid);
    void print(const QList<QVariantMap>& rows);
    Kind kind_;
    QString table_;
    QList<PageTitle> topicList_, nameList_;
    int page_ = 0;
};

// Prints rows through a report layout on the program's default printer,
// without a dialog; tv::Error when there is none or it refuses.
void printOnDefaultPrinter(shell::Session& s, const QString& layout, const QList<QVariantMap>& rows);

// "About": the version of the data set and the program's date.
class AboutScreen : public ui::Screen {
    Q_OBJECT
public:
    AboutScreen(shell::Session& s, QWidget* parent = nullptr);
    QLineEdit* version;
    QLineEdit* date;
    QPushButton* exitButton;
};

} // namespace tv::helpdocs::screens
