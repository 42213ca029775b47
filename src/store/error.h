#pragma once
#include <QString>
#include <stdexcept>

namespace tv {

// The one exception the logic layers throw. Its text is meant for the user:
// say what failed and, where possible, what to do. Screens catch it, roll back
// and show it; nothing half-written is left behind.
// The technical detail (a driver's own text, the statement) is kept apart,
// for the message box's details, never in the text itself.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message, const QString& details = QString())
        : std::runtime_error(message.toStdString()), text_(message), details_(details)
    {
    }
    const QString& text() const { return text_; }
    const QString& details() const { return details_; }

private:
    QString text_;
    QString details_;
};

// A check of what the user entered that refuses it: shown as a warning under
// its own title ("Checking data entry"), not as a failure.
class Refusal : public Error {
public:
    Refusal(const QString& title, const QString& message) : Error(message), title_(title) {}
    const QString& title() const { return title_; }

private:
    QString title_;
};

} // namespace tv
