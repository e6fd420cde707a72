// Message boxes and questions: one queue of open boxes, answers through the task queue.
#include "engine/services/MessageBox.h"

#include <deque>
#include <utility>

#include "engine/base/TaskQueue.h"
#include "engine/services/Log.h"
#include "engine/services/SessionLog.h"

namespace engine {

namespace {

constexpr std::string_view kTag = "MessageBox";

struct OpenBox {
    MessageBox::Box box;
    bool question = false;
    MessageBox::Answer answer;
};

struct State {
    MessageBox::Presenter presenter;
    std::vector<MessageBox::Message> shown;
    std::deque<OpenBox> open;
    std::vector<std::function<void()>> whenClosed;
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

void frontChanged() {
    // A copy, so a presenter that replaces itself meanwhile stays alive for the call.
    if (auto present = state().presenter) present();
}

void enqueue(OpenBox box) {
    auto& open = state().open;
    open.push_back(std::move(box));
    if (open.size() == 1) frontChanged();
}

}  // namespace

void MessageBox::show(std::string_view title, std::string_view text) {
    Message message{std::string(title), std::string(text)};
    state().shown.push_back(message);
    logWrite(LogPriority::Info, kTag, "[" + message.title + "] " + message.text);
    if (!hasPresenter()) return;
    enqueue({{std::move(message.title), std::move(message.text), {kOkLabel}}, false, {}});
    if (const std::optional<bool> yes = SessionLog::instance().takeAnswer()) answerPending(*yes);
}

void MessageBox::ask(std::string_view title, std::string_view text, std::string_view yesLabel,
                     std::string_view noLabel, Answer answer) {
    Box box{std::string(title), std::string(text), {std::string(yesLabel), std::string(noLabel)}};
    logWrite(
        LogPriority::Info, kTag,
        "[" + box.title + "] " + box.text + " (" + box.buttons[0] + " / " + box.buttons[1] + ")");
    enqueue({std::move(box), true, std::move(answer)});
    // A replay asks nobody: the answer is the log's, now or between later frames.
    if (const std::optional<bool> yes = SessionLog::instance().takeAnswer()) answerPending(*yes);
}

void MessageBox::setPresenter(Presenter presenter) {
    state().presenter = std::move(presenter);
}

bool MessageBox::hasPresenter() {
    return static_cast<bool>(state().presenter);
}

const std::vector<MessageBox::Message>& MessageBox::shown() {
    return state().shown;
}

void MessageBox::clearShown() {
    state().shown.clear();
}

std::optional<MessageBox::Box> MessageBox::front() {
    const auto& open = state().open;
    if (open.empty()) return std::nullopt;
    return open.front().box;
}

std::vector<MessageBox::Question> MessageBox::pending() {
    std::vector<Question> questions;
    for (const OpenBox& o : state().open) {
        if (o.question) {
            questions.push_back({o.box.title, o.box.text, o.box.buttons[0], o.box.buttons[1]});
        }
    }
    return questions;
}

bool MessageBox::answerPending(bool yes) {
    State& s = state();
    if (s.open.empty()) return false;
    SessionLog::instance().answer(yes);
    Answer answer = std::move(s.open.front().answer);
    s.open.pop_front();
    deliver(std::move(answer), yes);
    frontChanged();
    if (s.open.empty()) {
        // Taken first: a call-back may wait again for boxes it opens itself.
        std::vector<std::function<void()>> then = std::move(s.whenClosed);
        s.whenClosed.clear();
        for (auto& f : then) f();
    }
    return true;
}

void MessageBox::answerFromPlayer(bool yes) {
    if (!SessionLog::instance().isReplaying()) answerPending(yes);
}

void MessageBox::closePending() {
    while (answerPending(false)) {
    }
}

void MessageBox::whenClosed(std::function<void()> then) {
    if (!then) return;
    if (state().open.empty()) return then();
    state().whenClosed.push_back(std::move(then));
}

}  // namespace engine
