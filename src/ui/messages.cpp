#include "ui/messages.h"

#include "store/error.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace tv::ui {

namespace {
MessageHook& hook()
{
    static MessageHook h;
    return h;
}

// The program writes a question mark after a space ("... it holds ?"); a box
// wrapping there would leave the mark alone on the last line, so the box
// shows that space as one that does not break.
QString shownText(QString text)
{
    text.replace(QStringLiteral(" ?"), QString(QChar::Nbsp) + QLatin1Char('?'));
    return text;
}

bool show(QWidget* parent, MessageKind kind, const QString& title, const QString& givenText, const QString& details = QString())
{
    if (hook())
        return hook()({kind, title, givenText, details});
    const QString text = shownText(givenText);
    switch (kind) {
    case MessageKind::Question: {
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
        box.setDefaultButton(QMessageBox::No);
        fitTitle(box);
        return box.exec() == QMessageBox::Yes;
    }
    case MessageKind::Information:
    case MessageKind::Warning: {
        QMessageBox box(kind == MessageKind::Warning ? QMessageBox::Warning : QMessageBox::Information, title, text,
                        QMessageBox::Ok, parent);
        if (!details.isEmpty())
            box.setDetailedText(details);
        fitTitle(box);
        box.exec();
        return true;
    }
    case MessageKind::Error: {
        QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
        if (!details.isEmpty())
            box.setDetailedText(details);
        fitTitle(box);
        box.exec();
        return true;
    }
    }
    return false;
}
} // namespace

void setMessageHook(MessageHook h) { hook() = std::move(h); }

int titleBarWidth(const QWidget& w)
{
    constexpr int chrome = 120;
    QFont bold = w.font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(w.windowTitle()) + chrome;
}

void fitTitle(QMessageBox& box)
{
    // A message box sizes itself from its text and buttons alone; a spacer
    // across its grid is the one width it lets a caller add.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(titleBarWidth(box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

bool askYesNo(QWidget* parent, const QString& title, const QString& text) { return show(parent, MessageKind::Question, title, text); }

void inform(QWidget* parent, const QString& title, const QString& text) { show(parent, MessageKind::Information, title, text); }

void warn(QWidget* parent, const QString& title, const QString& text, const QString& details)
{
    show(parent, MessageKind::Warning, title, text, details);
}

void showError(QWidget* parent, const Error& e)
{
    if (const auto* r = dynamic_cast<const Refusal*>(&e))
        show(parent, MessageKind::Warning, r->title(), e.text(), e.details());
    else
        show(parent, MessageKind::Error, QStringLiteral("Error"), e.text(), e.details());
}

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
