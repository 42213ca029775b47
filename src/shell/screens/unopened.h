#pragma once
#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;

namespace tv::shell {
struct Session;
}

namespace tv::shell::screens {

// Three windows of the shell that nothing in the program opens; they are
// reached by name only.

// The title panel: frameless, modeless, centred, in the desktop colour, with
// the program's name, the village picture and a rounded frame. It cannot be
// moved (it has no title bar) or closed.
class TitlePanel : public QWidget {
    Q_OBJECT
public:
    TitlePanel(Session& s, QWidget* parent = nullptr);
    QLabel* title;
    QLabel* picture;

protected:
    void closeEvent(QCloseEvent* e) override;
};

// A plain window "Form1" with the village picture as its background, kept
// below every other window.
class PictureForm : public QWidget {
    Q_OBJECT
public:
    PictureForm(Session& s, QWidget* parent = nullptr);
};

// A window "Form1" with sixteen empty text boxes; nothing is read or written.
class TestingForm : public QWidget {
    Q_OBJECT
public:
    explicit TestingForm(QWidget* parent = nullptr);
    QList<QLineEdit*> boxes;
};

} // namespace tv::shell::screens
