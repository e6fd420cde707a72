// Message boxes: record, log, then present.
#include "engine/services/MessageBox.h"

#include <SDL.h>

#include "engine/services/Log.h"

namespace engine {

namespace {

struct State {
    MessageBox::Presenter presenter;
    std::vector<MessageBox::Message> shown;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void MessageBox::show(std::string_view title, std::string_view text) {
    Message message{std::string(title), std::string(text)};
    state().shown.push_back(message);
    logWrite(LogPriority::Info, "MessageBox", "[" + message.title + "] " + message.text);
    // A copy, so a presenter that replaces itself while its box is open stays alive.
    if (Presenter presenter = state().presenter) presenter(message.title, message.text);
}

void MessageBox::setPresenter(Presenter presenter) {
    state().presenter = std::move(presenter);
}

MessageBox::Presenter MessageBox::sdlPresenter(SDL_Window* parent) {
    return [parent](const std::string& title, const std::string& text) {
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(),
                                     parent) != 0) {
            logWrite(LogPriority::Warn, "MessageBox",
                     std::string("cannot show the message box: ") + SDL_GetError());
        }
    };
}

const std::vector<MessageBox::Message>& MessageBox::shown() {
    return state().shown;
}

void MessageBox::clearShown() {
    state().shown.clear();
}

}  // namespace engine
