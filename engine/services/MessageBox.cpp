// Message boxes and questions: record, log, then present; answers go through the task queue.
#include "engine/services/MessageBox.h"

#ifndef __EMSCRIPTEN__
#include <SDL.h>
#endif

#include <deque>
#include <utility>

#include "engine/base/TaskQueue.h"
#include "engine/services/Log.h"
#include "engine/services/SessionLog.h"

namespace engine {

namespace {

constexpr std::string_view kTag = "MessageBox";

struct PendingQuestion {
    MessageBox::Question question;
    MessageBox::Answer answer;
};

struct State {
    MessageBox::Presenter presenter;
    std::vector<MessageBox::Message> shown;
    std::deque<PendingQuestion> pending;
};

State& state() {
    static State s;
    return s;
}

// Never calls the answer directly: the asker may still be in the middle of building the page
// that the answer changes.
void deliver(MessageBox::Answer answer, bool yes) {
    if (answer) TaskQueue::mainThread().post([answer = std::move(answer), yes] { answer(yes); });
}

#ifndef __EMSCRIPTEN__
void logSdlFailure(std::string_view what) {
    logWrite(LogPriority::Warn, kTag, std::string(what) + ": " + SDL_GetError());
}
#endif

}  // namespace

void MessageBox::show(std::string_view title, std::string_view text) {
    Message message{std::string(title), std::string(text)};
    state().shown.push_back(message);
    logWrite(LogPriority::Info, kTag, "[" + message.title + "] " + message.text);
    // A copy, so a presenter that replaces itself while its box is open stays alive.
    if (auto present = state().presenter.show) present(message);
}

void MessageBox::ask(std::string_view title, std::string_view text, std::string_view yesLabel,
                     std::string_view noLabel, Answer answer) {
    Question question{std::string(title), std::string(text), std::string(yesLabel),
                      std::string(noLabel)};
    logWrite(LogPriority::Info, kTag,
             "[" + question.title + "] " + question.text + " (" + question.yesLabel + " / " +
                 question.noLabel + ")");
    SessionLog& log = SessionLog::instance();
    // A replay asks nobody: the answer is the log's, now or between later frames.
    if (auto present = state().presenter.ask; present && !log.isReplaying()) {
        const bool yes = present(question);
        log.answer(yes);
        deliver(std::move(answer), yes);
        return;
    }
    state().pending.push_back({std::move(question), std::move(answer)});
    if (const std::optional<bool> yes = log.takeAnswer()) answerPending(*yes);
}

void MessageBox::setPresenter(Presenter presenter) {
    state().presenter = std::move(presenter);
}

bool MessageBox::hasPresenter() {
    const Presenter& p = state().presenter;
    return p.show || p.ask;
}

// The browser has no SDL dialogs; its host draws none yet, so questions wait there.
#ifndef __EMSCRIPTEN__
MessageBox::Presenter MessageBox::sdlPresenter(SDL_Window* parent) {
    Presenter p;
    p.show = [parent](const Message& m) {
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, m.title.c_str(), m.text.c_str(),
                                     parent) != 0) {
            logSdlFailure("cannot show the message box");
        }
    };
    p.ask = [parent](const Question& q) {
        enum { kNo = 0, kYes = 1 };
        // Return takes yes and Escape takes no, as the player expects of a question.
        const SDL_MessageBoxButtonData buttons[] = {
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kNo, q.noLabel.c_str()},
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kYes, q.yesLabel.c_str()},
        };
        const SDL_MessageBoxData data{
            SDL_MESSAGEBOX_INFORMATION, parent,  q.title.c_str(), q.text.c_str(),
            SDL_arraysize(buttons),     buttons, nullptr};
        int button = kNo;
        if (SDL_ShowMessageBox(&data, &button) != 0) {
            logSdlFailure("cannot show the question");
            return false;
        }
        // Closing the box by its window button gives -1: not a yes.
        return button == kYes;
    };
    return p;
}
#endif

const std::vector<MessageBox::Message>& MessageBox::shown() {
    return state().shown;
}

void MessageBox::clearShown() {
    state().shown.clear();
}

std::vector<MessageBox::Question> MessageBox::pending() {
    std::vector<Question> questions;
    for (const PendingQuestion& p : state().pending) questions.push_back(p.question);
    return questions;
}

bool MessageBox::answerPending(bool yes) {
    auto& pending = state().pending;
    if (pending.empty()) return false;
    SessionLog::instance().answer(yes);
    Answer answer = std::move(pending.front().answer);
    pending.pop_front();
    deliver(std::move(answer), yes);
    return true;
}

void MessageBox::closePending() {
    while (answerPending(false)) {
    }
}

}  // namespace engine
