// SessionLog: records everything a session reads from outside, and plays it back.
//
// A session of the game is a pure function of what it reads from outside: the settings file
// it starts from, the frame times, every wall-clock read (the game's random generator is
// reseeded from the clock), the touches, the back key and the app going to the background and
// back, with the frames they came before,
// the answers of HTTP requests and the player's choices in questions. While recording, the
// engine reports each of these here as it happens and the log writes it as one line; while
// replaying, the same places read them from the log instead of from the outside, so the
// session takes the same course: the same record at the end and the same frames drawn.
//
// Who reports what:
//   Clock::now()                 clock(): records the time, or returns the logged one
//   the host, before each frame  recordFrame(dt) / replayFrame(): frame times, and in a replay
//                                the input that came before that frame
//   TouchDispatcher, Director    touch(), backKey(): record input; outside input is dropped
//                                while replaying
//   the window host              appState(): minimised and restored
//   HttpClient::post()           request(): the log decides when the answer arrives
//   MessageBox                   answer(), takeAnswer(): the player's yes or no
//   the game's own files         textRead(), textWritten(): what it read from a file beside
//                                the settings (a replay starts without it) and the lines it
//                                appended to one (the coin ledger)
// Reads must come from the main thread; a clock read from another thread would land in the log
// at a moment no replay can reproduce.
//
// HTTP answers: a recorded answer is held until the next frame starts, then logged and posted
// to the main-thread queue; a replay posts the logged answer at that same point. So an answer
// reaches the game at the same frame and in the same order among the queue's other tasks in
// both runs (recording delays it by at most a frame).
//
// The file, version 1, one event a line, fields separated by one space; text fields are
// percent-encoded ("-" is the empty text):
//   tarvolo-session 1               first line
//   size W H [dialogs]              the frame size in whole pixels, 1 to kMaxFrameSide;
//                                   "dialogs" when message boxes were drawn in the frame
//                                   (DialogLayer), so that a replay draws them too and they
//                                   take the same touches
//   settings TEXT                   the settings file the session started from ("-": none)
//   clock SECONDS MICROSECONDS      a wall-clock read
//   frame DT                        a frame of DT seconds starts
//   touch began|moved|ended|cancelled ID X Y    in design points
//   back                            the back key
//   background, foreground          the app went to the background, came back
//   request N URL                   the game posted request N (0, 1, ...)
//   http N CODE ERROR BODY          the answer of request N arrives
//   answer yes|no                   the player answered the oldest open box (closing a
//                                   message is a yes)
//   read TEXT                       the game read TEXT from a file of its own
//   wrote TEXT                      the game appended the line TEXT to a file of its own
//   end TEXT                        the settings file when the session ended
// Numbers are written so that they read back bit for bit.
//
// A replay stops at the first event that does not match what the game does (a clock read where
// the log has a touch, a request the log does not have, an answer of a request never sent, the
// log ending before the session did, a different settings file at the end): failure() then
// says where, and the host stops at the end of that frame. Nothing of a bad log crashes: the
// game carries on with the live value for the rest of that frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/services/Clock.h"
#include "engine/services/HttpClient.h"

namespace engine {

class SessionLog {
public:
    enum class TouchPhase { Began, Moved, Ended, Cancelled };
    // Input that the host applies in a replay, in the order it came.
    struct Input {
        enum class Kind { Touch, Back, Answer, Background, Foreground } kind = Kind::Touch;
        TouchPhase phase = TouchPhase::Began;
        int id = 0;
        Vec2 point;
        bool yes = false;
    };
    static constexpr int kVersion = 1;
    // The largest frame side a log may give, in pixels: what the desktop program's --size
    // accepts, so that a log asks the GL driver for no surface the program would refuse.
    static constexpr int kMaxFrameSide = 16384;
    // The longest line a log may have. An answer's body (the HTTP client keeps 1 MiB at most)
    // or a settings file, percent-encoded, fits with room to spare; a longer line is refused
    // before the rest of the file is read.
    static constexpr size_t kMaxLineBytes = 16 << 20;

    static SessionLog& instance();

    // Starts recording into `file`: writes the header, the frame size and the settings file as
    // it is now (SettingsStore::instance()'s file). False, with the reason, when the file
    // cannot be written.
    bool record(const std::filesystem::path& file, Size frameSize, std::string* error,
                bool dialogsInFrame = false);
    // Reads `file` and starts replaying it. False, with a message naming the file and line,
    // when it is not a session log of this version or is damaged.
    bool replay(const std::filesystem::path& file, std::string* error);
    // The same from text (tests; `name` stands for the file in messages).
    bool replayText(std::string_view text, std::string_view name, std::string* error);
    // Ends recording (writes the end line) or replaying (open requests are answered
    // "cancelled"). Does nothing when neither runs.
    void stop();

    bool isRecording() const;
    bool isReplaying() const;
    // The replay's frame size and starting settings file (nullopt: the session had none).
    Size frameSize() const { return frameSize_; }
    // Whether the session drew its message boxes in the frame.
    bool dialogsInFrame() const { return dialogsInFrame_; }
    const std::optional<std::string>& initialSettings() const { return initialSettings_; }
    // Set when a replay met a mismatch or a damaged log: what and where. A replay that reached
    // the end line without one matched.
    const std::string& failure() const { return failure_; }
    bool finished() const { return finished_; }
    // Frames recorded or replayed so far.
    uint64_t frames() const { return frames_; }

    // -- Reports from the engine ------------------------------------------------------------
    TimeOfDay clock(TimeOfDay live);
    // Recording: logs dt and releases the HTTP answers held since the last frame.
    void recordFrame(float dt);
    // Replaying: applies the logged input before the next frame (HTTP answers itself, the rest
    // through `apply`) and returns the frame's dt; nullopt when the log has no more frames (its
    // end, or a failure).
    std::optional<float> replayFrame(const std::function<void(const Input&)>& apply);
    // False when the touch must be dropped: outside input while replaying.
    bool touch(TouchPhase phase, int id, Vec2 point);
    bool backKey();
    // The app goes to the background (or comes back); false: drop it, as outside input.
    bool appState(bool background);
    // Called by HttpClient::post(). Returns the callback to hand to the worker: `callback`
    // when no session runs, one that holds the answer for the next frame while recording, and
    // nullopt while replaying: the log answers, and the request is not sent.
    std::optional<HttpClient::Callback> request(const std::string& url,
                                                HttpClient::Callback callback);
    // The player answered the oldest open box, or closed the message on screen (recorded).
    void answer(bool yes);
    // Replaying: when the log's next event is an answer, takes it.
    std::optional<bool> takeAnswer();
    // The game read `live` from a file of its own: recorded, or replaced by the logged text.
    std::string textRead(const std::string& live);
    // The game appended `line` to a file of its own: recorded, or checked against the log.
    void textWritten(const std::string& line);

private:
    struct Event {
        enum class Kind {
            Clock,
            Frame,
            Touch,
            Input,
            Request,
            Http,
            Answer,
            Read,
            Wrote,
            End
        } kind{};
        int line = 0;
        int64_t seconds = 0;
        int32_t micros = 0;
        float value = 0;  // dt of a frame
        Input input;
        int request = 0;
        long code = 0;
        std::string text;  // the URL, the HTTP error, the text read or written, the end settings
        std::string body;
    };
    enum class Mode { Off, Recording, Replaying };

    SessionLog() = default;
    // Frames and input are flushed at once: the log of a session that crashes holds what led
    // up to the crash, and its replay crashes the same way.
    void write(const std::string& line, bool flush = false);
    // An input of one word (the back key, background, foreground).
    bool input(const char* word);
    // The next event when it is of `kind`, else a failure naming `what` the game did.
    const Event* expect(Event::Kind kind, const std::string& what);
    void fail(const std::string& message);
    void deliver(const Event& e);
    static std::string describe(const Event& e);
    // The settings file as it is now; nullopt when there is none.
    static std::optional<std::string> settingsText();
    // Back to no session and no log, the output file aside.
    void clear();
    bool start(std::string_view text, std::string_view name, std::string* error);

    mutable std::recursive_mutex mutex_;
    Mode mode_ = Mode::Off;
    std::ofstream out_;
    std::string name_;
    std::vector<Event> events_;
    size_t next_ = 0;
    Size frameSize_;
    bool dialogsInFrame_ = false;
    std::optional<std::string> initialSettings_;
    std::string failure_;
    bool finished_ = false;
    uint64_t frames_ = 0;
    int requests_ = 0;
    bool injecting_ = false;  // the replay is applying logged input
    struct Held {
        int request;
        HttpClient::Callback callback;
        HttpResponse response;
    };
    std::vector<Held> held_;                          // recorded answers waiting for a frame
    std::map<int, HttpClient::Callback> unanswered_;  // replayed requests by number
};

}  // namespace engine
