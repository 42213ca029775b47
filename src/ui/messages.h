#pragma once
#include <QString>

#include <functional>

class QWidget;

namespace tv {
class Error;
}

class QMessageBox;

namespace tv::ui {

// Every message box of the program goes through these, so that they look
// alike and tests can answer them. A question's default answer is No.
enum class MessageKind { Information, Warning, Question, Error };

struct Message {
    MessageKind kind;
    QString title;
    QString text;
    QString details; // shown under the box's "Show Details..."
};

bool askYesNo(QWidget* parent, const QString& title, const QString& text);
void inform(QWidget* parent, const QString& title, const QString& text);
// details, when given, go under the box's "Show Details...".
void warn(QWidget* parent, const QString& title, const QString& text, const QString& details = QString());
// A tv::Error from the logic: its text under the title "Error"; a tv::Refusal
// as a warning under its own title.
void showError(QWidget* parent, const Error& e);
// An unexpected failure: "Error no. = " with the number right-aligned in six
// places, under the title "Error" and a warning icon.
void showUnexpected(QWidget* parent, int number, const QString& detail = QString());

// For tests: when set, messages go to the hook instead of a box; for a
// question the hook's return value is the answer (true = Yes).
using MessageHook = std::function<bool(const Message&)>;
void setMessageHook(MessageHook hook);

// The width a window needs for the window manager to show its title whole:
// the title in bold, the icon, the boxes and the margins beside it.
int titleBarWidth(const QWidget& w);
// Widens a message box to that width: a short text under a long title would
// otherwise leave the title cut down to "...".
void fitTitle(QMessageBox& box);

} // namespace tv::ui
