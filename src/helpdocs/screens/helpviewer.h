#pragma once
#include "helpdocs/helppages.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tv::shell {
struct Session;
}

namespace tv::helpdocs::screens {

// The per-screen help viewer "Documentation": the page gbldocid names, from
// the table the business's country reads, shown read-only. It opens over the
// screen that asked for it, without a backdrop.
//
// Maintainers can correct the page in place, in a run where the Utilities
// have been unlocked: Ctrl+Shift+F11 arms the editor, then Ctrl+Shift+F12
// (any keys may come between) makes the text editable and shows a mark; when
// the viewer is left, by Exit or the close box alike, a changed text is
// written back after a question. The mode ends with the viewer.
class HelpViewer : public QDialog {
    Q_OBJECT
public:
    HelpViewer(shell::Session& s, QWidget* parent = nullptr);

    static constexpr int kArmKey = Qt::Key_F11;
    static constexpr int kEditKey = Qt::Key_F12;

    QPlainTextEdit* textBox() const { return text_; }
    QPushButton* exitButton() const { return exit_; }
    bool armed() const { return ncount_ == 1; }
    bool editing() const { return lchange_; }
    QLabel* editMark() const { return mark_; }
    const HelpPage& page() const { return page_; }
    // Set when the help table could not be read; the viewer then has nothing to show.
    const QString& loadError() const { return loadError_; }

    void done(int r) override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void paint();

    shell::Session& s_;
    HelpPage page_;
    QString loadError_;
    QPlainTextEdit* text_;
    QPushButton* exit_;
    QLabel* mark_ = nullptr;
    int ncount_ = 0;
    bool lchange_ = false;
    bool leaving_ = false;
};

// Opens the viewer modal on the page in gbldocid.
void openHelpViewer(shell::Session& s, QWidget* parent);

} // namespace tv::helpdocs::screens
