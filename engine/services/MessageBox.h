// MessageBox: the engine's modal message box, title and text in UTF-8.
//
// show() always records the message (tests read shown()) and logs it (Info, tag "MessageBox");
// then the installed presenter, if any, puts it on screen and returns when the player closes
// it. Headless there is no presenter, so a message is recorded and logged only. The window
// host installs the SDL dialog once its window exists:
//     MessageBox::setPresenter(MessageBox::sdlPresenter(window));
// Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Window;

namespace engine {

class MessageBox {
public:
    struct Message {
        std::string title;
        std::string text;
        friend bool operator==(const Message&, const Message&) = default;
    };
    using Presenter = std::function<void(const std::string& title, const std::string& text)>;

    static void show(std::string_view title, std::string_view text);

    // An empty presenter removes it (headless behaviour).
    static void setPresenter(Presenter presenter);
    // A modal SDL message box over the given window (may be null). When SDL cannot show it
    // (no display), the failure is logged and show() returns at once.
    static Presenter sdlPresenter(SDL_Window* parent);

    // Every message shown since the start or the last clearShown(), oldest first.
    static const std::vector<Message>& shown();
    static void clearShown();
};

}  // namespace engine
