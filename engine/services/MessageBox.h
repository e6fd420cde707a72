// MessageBox: the engine's modal message box and yes/no question, texts in UTF-8.
//
// show() always records the message (tests read shown()) and logs it (Info, tag
// "MessageBox"). ask() logs its question and never answers inside ask(): the answer is posted
// to the main-thread TaskQueue and so runs at the start of a later frame, exactly once.
//
// Open boxes wait in one queue, oldest first, and only the oldest is on screen: several boxes
// show one after another, in the order they were opened. Who draws them is the presenter
// (DialogLayer draws them in the frame, over the running scene); it is told whenever the box
// at the front changes, reads front() and closes it with answerPending() or answerFromPlayer().
// With a presenter a message waits in the queue too, until the player closes it (its one
// button is a "yes"). Headless there is no presenter: a message is recorded and logged only,
// a question stays pending until answerPending() answers the oldest, which is how tests play
// the player. closePending() answers every open box "no"; the hosts call it at exit, so no
// answer is lost or left holding what its callback captured.
//
// Sessions (SessionLog): every answer, a message's close included, is recorded; while a
// session is replayed the player's answers are dropped and the log's close the boxes.
// Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // A box as it is put on screen: a message has one button, a question its yes button first.
    struct Box {
        std::string title;
        std::string text;
        std::vector<std::string> buttons;
        friend bool operator==(const Box&, const Box&) = default;
    };
    using Answer = std::function<void(bool yes)>;
    // Told that the box at the front of the queue changed (or that the queue emptied).
    using Presenter = std::function<void()>;

    // The label of a message's one button.
    static constexpr const char* kOkLabel = "OK";

    static void show(std::string_view title, std::string_view text);
    static void ask(std::string_view title, std::string_view text, std::string_view yesLabel,
                    std::string_view noLabel, Answer answer);

    // An empty presenter removes it (headless behaviour).
    static void setPresenter(Presenter presenter);
    // Whether boxes reach the screen.
    static bool hasPresenter();

    // Every message shown since the start or the last clearShown(), oldest first.
    static const std::vector<Message>& shown();
    static void clearShown();

    // The box on screen (the oldest open one); nullopt when none is open.
    static std::optional<Box> front();
    // The open questions, oldest first.
    static std::vector<Question> pending();
    // Answers the oldest open box (recorded); false when none is open.
    static bool answerPending(bool yes);
    // The player's answer to the box on screen: answerPending(), except while a session is
    // replayed, where it is outside input and dropped.
    static void answerFromPlayer(bool yes);
    // Answers every open box "no".
    static void closePending();
    // Runs `then` once no box is open: at once when none is, else as the last one closes.
    static void whenClosed(std::function<void()> then);
};

}  // namespace engine
