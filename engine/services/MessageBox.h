// MessageBox: the engine's modal message box and yes/no question, texts in UTF-8.
//
// show() always records the message (tests read shown()) and logs it (Info, tag "MessageBox");
// then the installed presenter, if any, puts it on screen and returns when the player closes
// it. Headless there is no presenter, so a message is recorded and logged only.
//
// ask() puts a question with two buttons. Its answer is never given inside ask(): it is posted
// to the main-thread TaskQueue and so runs at the start of a later frame, exactly once. With a
// presenter the player's button is the answer (a dialog that cannot be shown answers "no").
// Headless the question is logged and stays pending: pending() lists the open questions and
// answerPending() answers the oldest, which is how tests play the player. closePending() answers
// every open question "no"; the hosts call it at exit, so no answer is lost or left holding
// what its callback captured. Every answer is reported to the SessionLog; while a session is
// replayed nothing is presented and the answers are the log's.
//
// The window host installs the SDL dialogs once its window exists and removes them before the
// window goes:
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
    struct Question {
        std::string title;
        std::string text;
        std::string yesLabel;
        std::string noLabel;
        friend bool operator==(const Question&, const Question&) = default;
    };
    using Answer = std::function<void(bool yes)>;
    // What puts boxes on screen; both return when the player has closed the box. An empty
    // member leaves that kind of box headless.
    struct Presenter {
        std::function<void(const Message&)> show;
        // True for the yes button.
        std::function<bool(const Question&)> ask;
    };

    static void show(std::string_view title, std::string_view text);
    static void ask(std::string_view title, std::string_view text, std::string_view yesLabel,
                    std::string_view noLabel, Answer answer);

    // An empty presenter removes it (headless behaviour).
    static void setPresenter(Presenter presenter);
    // Whether show() and ask() reach the screen.
    static bool hasPresenter();
    // Modal SDL dialogs over the given window (may be null). When SDL cannot show one (no
    // display), the failure is logged, show() returns at once and ask() answers "no".
    static Presenter sdlPresenter(SDL_Window* parent);

    // Every message shown since the start or the last clearShown(), oldest first.
    static const std::vector<Message>& shown();
    static void clearShown();

    // The questions asked headless and not answered yet, oldest first.
    static std::vector<Question> pending();
    // Answers the oldest pending question; false when none is pending.
    static bool answerPending(bool yes);
    // Answers every pending question "no".
    static void closePending();
};

}  // namespace engine
