#pragma once
// A started session on a fresh program folder with the demonstration data set,
// and a recorder for the message boxes a screen shows.
#include "session/session.h"
#include "testsupport.h"
#include "ui/messages.h"

#include <QList>

namespace tv::test {

class SessionFixture {
public:
    SessionFixture()
    {
        s.folder = shell::ProgramFolder(pf.root());
        shell::startSession(s, {});
    }
    ~SessionFixture() { shell::endSession(s); }
    ProgramFolderFixture pf;
    shell::Session s;
};

// Records every message; questions are answered with `answer`.
class MessageRecorder {
public:
    explicit MessageRecorder(bool answer = false) : answer_(answer)
    {
        ui::setMessageHook([this](const ui::Message& m) {
            messages << m;
            return answer_;
        });
    }
    ~MessageRecorder() { ui::setMessageHook(nullptr); }
    void answer(bool yes) { answer_ = yes; }
    QString last() const { return messages.isEmpty() ? QString() : messages.last().text; }
    QString lastTitle() const { return messages.isEmpty() ? QString() : messages.last().title; }
    QList<ui::Message> messages;

private:
    bool answer_;
};

} // namespace tv::test
