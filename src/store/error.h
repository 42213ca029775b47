#pragma once
#include <QString>
#include <stdexcept>

namespace tv {

// The one exception the logic layers throw. Its text is meant for the user:
// say what failed and, where possible, what to do. Screens catch it, roll back
// and show it; nothing half-written is left behind.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()), text_(message) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

} // namespace tv
