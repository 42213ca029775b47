#include "ui/messages.h"

#include "store/error.h"

#include <QMessageBox>

namespace tv::ui {

namespace {
MessageHook& hook()
{
    static MessageHook h;
    return h;
}

bool show(QWidget* parent, MessageKind kind, const QString& title, const QString& text, const QString& details = QString())
{
    if (hook())
        return hook()({kind, title, text, details});
    switch (kind) {
    case MessageKind::Question: {
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }
    case MessageKind::Information:
        QMessageBox::information(parent, title, text);
        return true;
    case MessageKind::Warning:
        QMessageBox::warning(parent, title, text);
        return true;
    case MessageKind::Error: {
        QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
        if (!details.isEmpty())
            box.setDetailedText(details);
        box.exec();
        return true;
    }
    }
    return false;
}
} // namespace

void setMessageHook(MessageHook h) { hook() = std::move(h); }

bool askYesNo(QWidget* parent, const QString& title, const QString& text) { return show(parent, MessageKind::Question, title, text); }

void inform(QWidget* parent, const QString& title, const QString& text) { show(parent, MessageKind::Information, title, text); }

void warn(QWidget* parent, const QString& title, const QString& text) { show(parent, MessageKind::Warning, title, text); }

void showError(QWidget* parent, const Error& e) { show(parent, MessageKind::Error, QStringLiteral("Error"), e.text(), e.details()); }

void showUnexpected(QWidget* parent, int number, const QString& detail)
{
    // The number right-aligned in six places, under a warning icon: the screen
    // carries on afterwards.
    QString text = QStringLiteral("Error no. = %1").arg(number, 6);
    if (!detail.isEmpty())
        text += QStringLiteral("\n") + detail;
    show(parent, MessageKind::Warning, QStringLiteral("Error"), text);
}

} // namespace tv::ui
