#pragma once
#include "helpdocs/utilities.h"
#include "ui/screen.h"

#include <QList>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QGroupBox;

namespace tv::helpdocs::screens {

// "Utilities": the maintainers' tools behind the access code.
class UtilitiesScreen : public ui::Screen {
    Q_OBJECT
public:
    UtilitiesScreen(shell::Session& s, QWidget* parent = nullptr);

    QLineEdit* codeBox[4];
    QPushButton* screenDocs;
    QPushButton* concepts;
    QPushButton* copyDocs;
    QPushButton* gbrDocs;
    QPushButton* baseYear;
    QGroupBox* countryGroup;
    QRadioButton* aus;
    QRadioButton* gb;
    QRadioButton* nz;
    QPushButton* exitButton;

    bool unlocked() const { return unlocked_; }
    // Leaving code box k (the boxes' own signals call it).
    void leaveBox(int k);
    // "Copy docu to docugbr": true when the copy screen was opened.
    bool copyDocu();
    // "Change Base Year": true when the plan was moved.
    bool changeBaseYear();
    // A click on a country.
    void chooseCountry(const QString& code);

private:
    CodeEntry entry_;
    bool unlocked_ = false;
};

} // namespace tv::helpdocs::screens
