// The session log: its text format, the recording and the replay.
#include "engine/services/SessionLog.h"

#include <charconv>
#include <sstream>
#include <system_error>
#include <type_traits>
#include <utility>

#include "engine/base/FloatChars.h"
#include "engine/base/TaskQueue.h"
#include "engine/services/Log.h"
#include "engine/services/SettingsStore.h"

namespace engine {

namespace {

constexpr std::string_view kMagic = "tarvolo-session";
// Indexed by TouchPhase: touch() casts a phase to an index here and start() casts the index back,
// so the words must stay in the enum's order.
constexpr const char* kPhases[] = {"began", "moved", "ended", "cancelled"};

// Percent-encoding keeps every field one word; "-" is the empty text.
std::string encode(std::string_view text) {
    // An empty field would leave two spaces in a row or a trailing one, so it gets a mark of its
    // own.
    if (text.empty()) return "-";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        // Without the cast a byte of 0x80 or more could be negative, and the shift below would
        // index outside kHex.
        const auto c = static_cast<unsigned char>(ch);
        // Spaces and line ends would break the word and line structure, and '%' would read as an
        // escape. A text that is just "-" becomes "%2D", to differ from the empty one; "a b-c"
        // becomes "a%20b-c".
        if (c <= 0x20 || c >= 0x7f || c == '%' || (c == '-' && text.size() == 1)) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

// The inverse of encode(). It gives nothing when a '%' is not followed by two hex digits, so
// start() can refuse a damaged line instead of replaying a wrong text.
std::optional<std::string> decode(std::string_view word) {
    if (word == "-") return std::string();
    std::string out;
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%') {
            out += word[i];
            continue;
        }
        unsigned value = 0;
        // Both digits must lie inside the word: in "%4", i is 0 and 0 + 2 reaches the size of 2,
        // so it is refused, while "%41" passes.
        if (i + 2 >= word.size()) return std::nullopt;
        const auto [end, ec] = std::from_chars(word.data() + i + 1, word.data() + i + 3, value, 16);
        // from_chars may stop after one digit, as in "%4z"; comparing the end catches that.
        if (ec != std::errc() || end != word.data() + i + 3) return std::nullopt;
        out += static_cast<char>(value);
        // Skips the two digits; the loop's own step passes the '%'.
        i += 2;
    }
    return out;
}

// The text form of a number in the log and in messages. Floating-point values go through toChars
// and integers through std::to_chars, neither of which depends on the locale in the integer case.
template <class T>
std::string number(T value) {
    char text[64];
    std::to_chars_result result;
    if constexpr (std::is_floating_point_v<T>) {
        result = toChars(text, text + sizeof text, value);
    } else {
        result = std::to_chars(text, text + sizeof text, value);
    }
    return std::string(text, result.ptr);
}

// True only when the whole word is a number that fits T: "12x", an empty word and an overflowing
// value are all refused. Callers must not use `out` after false.
template <class T>
bool parseNumber(std::string_view word, T& out) {
    std::from_chars_result result;
    if constexpr (std::is_floating_point_v<T>) {
        result = fromChars(word.data(), word.data() + word.size(), out);
    } else {
        result = std::from_chars(word.data(), word.data() + word.size(), out);
    }
    const auto [end, ec] = result;
    return ec == std::errc() && end == word.data() + word.size();
}

// Splits at each single space, so two spaces in a row give an empty word and the field counts in
// start() then fail. An empty line gives one empty word, which is why start() may read w[0]
// unchecked. The words point into `line`.
std::vector<std::string_view> split(std::string_view line) {
    std::vector<std::string_view> words;
    size_t start = 0;
    for (;;) {
        const size_t space = line.find(' ', start);
        // For the last word `space` is npos and the length is huge; substr cuts it at the end of
        // the line.
        words.push_back(line.substr(start, space - start));
        if (space == std::string_view::npos) return words;
        start = space + 1;
    }
}

}  // namespace

SessionLog& SessionLog::instance() {
    // Never destroyed: the clock reports here, and may be read during static destruction.
    static SessionLog* log = new SessionLog;
    return *log;
}

// The settings file as it is on disk now, or nothing when it could not be read, a missing file
// included.
std::optional<std::string> SessionLog::settingsText() {
    std::string text, error;
    if (SettingsStore::readFile(SettingsStore::instance().path(), text, error) !=
        SettingsStore::ReadStatus::Read)
        return std::nullopt;
    return text;
}

// Ends a session that is still running, then writes the three header lines that start() expects in
// this order: version, frame size, settings. When the file cannot be opened the mode stays Off,
// but the earlier session has ended all the same.
bool SessionLog::record(const std::filesystem::path& file, Size frameSize, std::string* error,
                        bool dialogsInFrame) {
    // stop() locks the same mutex again on this thread, as do the calls made from inside
    // replayFrame(), so mutex_ has to be recursive.
    std::lock_guard lock(mutex_);
    stop();
    // Read before recording starts: opening the store may read the clock.
    const std::optional<std::string> settings = settingsText();
    out_.open(file, std::ios::binary | std::ios::trunc);
    if (!out_) {
        if (error) *error = file.string() + ": cannot write the session log";
        return false;
    }
    clear();
    name_ = file.string();
    frameSize_ = frameSize;
    dialogsInFrame_ = dialogsInFrame;
    mode_ = Mode::Recording;
    write(std::string(kMagic) + " " + number(kVersion));
    write("size " + number(frameSize.width) + " " + number(frameSize.height) +
          (dialogsInFrame ? " dialogs" : ""));
    // A missing settings file and an empty one are both written as "-", and a replay then starts
    // without a file.
    write("settings " + (settings ? encode(*settings) : "-"));
    return true;
}

bool SessionLog::replay(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = file.string() + ": cannot read the session log";
        return false;
    }
    // Read by chunks, up to the first line past the bound: start() refuses it by its number.
    std::string text;
    // A read size, not a limit on lines: a longer line is gathered over several rounds.
    std::vector<char> chunk(64 << 10);
    size_t open = 0;  // the length of the line not ended yet
    while (open <= kMaxLineBytes) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const std::string_view got(chunk.data(), static_cast<size_t>(in.gcount()));
        if (got.empty()) break;
        text.append(got);
        const size_t first = got.find('\n');
        // Without a line end the whole chunk lengthens the open line. Otherwise its first line end
        // closes that line, whose full length is open + first.
        if (first == std::string_view::npos) {
            open += got.size();
        } else if (open + first > kMaxLineBytes) {
            break;
        } else {
            // What follows the last line end starts the next open line: with 65536 bytes read and
            // the last line end at index 65000, 535 bytes are open.
            open = got.size() - got.rfind('\n') - 1;
        }
    }
    return replayText(text, file.string(), error);
}

// Parses the whole text before it touches the disk, so a malformed log leaves no settings file
// behind. The mode becomes Replaying as the last step; each failure before that leaves it Off with
// no events.
bool SessionLog::replayText(std::string_view text, std::string_view name, std::string* error) {
    std::lock_guard lock(mutex_);
    stop();
    if (!start(text, name, error)) {
        events_.clear();
        return false;
    }
    // The session starts from the settings file the recording started from. A replay never
    // overwrites one that is there: that is somebody's progress.
    const std::filesystem::path settings = SettingsStore::instance().path();
    std::error_code ec;
    if (std::filesystem::exists(settings, ec)) {
        if (error)
            *error = settings.string() + " exists; a replay starts from a folder without one";
        events_.clear();
        return false;
    }
    if (initialSettings_) {
        std::filesystem::create_directories(settings.parent_path(), ec);
        std::ofstream out(settings, std::ios::binary);
        out << *initialSettings_;
        // The result of create_directories needs no check of its own: without the folder the
        // stream did not open, and that shows here.
        if (!out.flush()) {
            if (error) *error = settings.string() + ": cannot write the session's settings file";
            events_.clear();
            return false;
        }
    }
    // Opened while the mode is still Off: a clock read made by the store would otherwise use up
    // the log's first clock event. record() keeps the same order.
    SettingsStore::instance().open(settings);
    mode_ = Mode::Replaying;
    return true;
}

// Resets what belongs to one session's log. Held and unanswered requests are not touched here;
// stop() has to hand those out first, which is why record() and replayText() call it before.
void SessionLog::clear() {
    events_.clear();
    next_ = 0;
    frameSize_ = {};
    dialogsInFrame_ = false;
    initialSettings_.reset();
    failure_.clear();
    finished_ = false;
    frames_ = 0;
    requests_ = 0;
}

// Turns the text into events_, checking the form of each line but not whether the order of events
// makes sense; that shows during the replay. On failure events_ may be partly filled, and
// replayText() empties it.
bool SessionLog::start(std::string_view text, std::string_view name, std::string* error) {
    clear();
    name_ = std::string(name);
    int lineNo = 0;
    auto bad = [&](const std::string& why) {
        if (error) *error = name_ + ":" + number(lineNo) + ": " + why;
        return false;
    };
    size_t pos = 0;
    bool ended = false;
    while (pos < text.size()) {
        ++lineNo;
        const size_t eol = text.find('\n', pos);
        // Tested before the missing line end, because replay() stops reading inside or after an
        // overlong line: the report then names the length and not a cut-off file.
        if ((eol == std::string_view::npos ? text.size() : eol) - pos > kMaxLineBytes)
            return bad("the line is longer than " + number(kMaxLineBytes) + " bytes");
        // write() ends each line with a line end, so a last line without one was not written
        // completely.
        if (eol == std::string_view::npos) return bad("the file is cut off inside this line");
        const std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        if (ended) return bad("nothing may follow the end line");
        const std::vector<std::string_view> w = split(line);
        const std::string_view kind = w[0];
        // Counts the words after the kind. The branches below test it first, so that w[1] to w[4]
        // exist when they are read.
        auto fields = [&](size_t n) { return w.size() == n + 1; };
        if (lineNo == 1) {
            int version = 0;
            if (kind != kMagic || !fields(1) || !parseNumber(w[1], version))
                return bad("not a session log");
            if (version != kVersion)
                return bad("version " + number(version) + " is not supported (this build reads " +
                           number(kVersion) + ")");
            continue;
        }
        if (lineNo == 2) {
            int width = 0, height = 0;
            // "size 1280 720" has two fields and "size 1280 720 dialogs" three; another third word
            // fails both forms and the line is refused.
            dialogsInFrame_ = fields(3) && w[3] == "dialogs";
            if (kind != "size" || !(fields(2) || dialogsInFrame_) || !parseNumber(w[1], width) ||
                !parseNumber(w[2], height) || width <= 0 || height <= 0 || width > kMaxFrameSide ||
                height > kMaxFrameSide)
                return bad("expected the frame size (whole pixels, 1 to " + number(kMaxFrameSide) +
                           " a side)");
            frameSize_ = Size(static_cast<float>(width), static_cast<float>(height));
            continue;
        }
        if (lineNo == 3) {
            std::optional<std::string> settings;
            if (kind != "settings" || !fields(1)) return bad("expected the settings file");
            // "-" leaves the settings unset rather than empty, so replayText() writes no file.
            if (w[1] != "-" && !(settings = decode(w[1]))) return bad("bad settings text");
            initialSettings_ = std::move(settings);
            continue;
        }
        Event e;
        e.line = lineNo;
        // Stays false for an unknown kind or a wrong number of fields, since no branch below
        // matches; the line is then refused.
        bool ok = false;
        if (kind == "clock" && fields(2)) {
            e.kind = Event::Kind::Clock;
            ok = parseNumber(w[1], e.seconds) && parseNumber(w[2], e.micros) && e.micros >= 0 &&
                 e.micros < 1000000;
        } else if (kind == "frame" && fields(1)) {
            e.kind = Event::Kind::Frame;
            // The comparison also refuses NaN, for which it is false.
            ok = parseNumber(w[1], e.value) && e.value >= 0;
        } else if (kind == "touch" && fields(4)) {
            e.kind = Event::Kind::Touch;
            for (int p = 0; p < 4; ++p) {
                if (w[1] == kPhases[p]) {
                    e.input.phase = static_cast<TouchPhase>(p);
                    ok = true;
                }
            }
            ok = ok && parseNumber(w[2], e.input.id) && parseNumber(w[3], e.input.point.x) &&
                 parseNumber(w[4], e.input.point.y);
        } else if ((kind == "back" || kind == "background" || kind == "foreground") && fields(0)) {
            e.kind = Event::Kind::Input;
            e.input.kind = kind == "back"         ? Input::Kind::Back
                           : kind == "background" ? Input::Kind::Background
                                                  : Input::Kind::Foreground;
            ok = true;
        } else if (kind == "request" && fields(2)) {
            e.kind = Event::Kind::Request;
            const auto url = decode(w[2]);
            ok = parseNumber(w[1], e.request) && url;
            if (ok) e.text = *url;
        } else if (kind == "http" && fields(4)) {
            e.kind = Event::Kind::Http;
            const auto err = decode(w[3]);
            const auto body = decode(w[4]);
            ok = parseNumber(w[1], e.request) && parseNumber(w[2], e.code) && err && body;
            if (ok) {
                e.text = *err;
                e.body = *body;
            }
        } else if (kind == "answer" && fields(1) && (w[1] == "yes" || w[1] == "no")) {
            e.kind = Event::Kind::Answer;
            // Set as an input too, because replayFrame() hands the answer to `apply` when
            // takeAnswer() has not taken it.
            e.input.kind = Input::Kind::Answer;
            e.input.yes = w[1] == "yes";
            ok = true;
        } else if ((kind == "read" || kind == "wrote") && fields(1)) {
            e.kind = kind == "read" ? Event::Kind::Read : Event::Kind::Wrote;
            const auto decoded = decode(w[1]);
            ok = decoded.has_value();
            if (ok) e.text = *decoded;
        } else if (kind == "end" && fields(1)) {
            e.kind = Event::Kind::End;
            const auto settings = decode(w[1]);
            ok = settings.has_value();
            if (ok) e.text = *settings;
            ended = true;
        }
        if (!ok) return bad("bad line \"" + std::string(line.substr(0, 80)) + "\"");
        events_.push_back(std::move(e));
    }
    // Names the first line that is missing: with no text lineNo goes from 0 to 1, with two lines
    // from 2 to 3. A log without its end line passes here, so a recording that was broken off
    // replays as far as it goes.
    if (lineNo < 3) {
        ++lineNo;
        return bad(lineNo == 1 ? "the file is empty" : "the file ends before its header does");
    }
    return true;
}

// Ends either kind of session and does nothing when none runs. Callbacks are posted to the main
// thread's queue instead of being called here under the lock.
void SessionLog::stop() {
    std::lock_guard lock(mutex_);
    if (mode_ == Mode::Recording) {
        // Answers still held reach the game after all, past the end of the log.
        for (Held& h : held_) {
            TaskQueue::mainThread().post(
                [cb = std::move(h.callback), r = std::move(h.response)] { cb(r); });
        }
        held_.clear();
        const std::optional<std::string> settings = settingsText();
        // Answers released above have no http line, so a replay of this log finds their requests
        // unanswered and ends them as "cancelled".
        write("end " + encode(settings.value_or("")));
        out_.close();
    } else if (mode_ == Mode::Replaying) {
        // Every request gets its one answer, also one the log never answered.
        HttpResponse cancelled;
        cancelled.error = "cancelled";
        for (auto& [n, cb] : unanswered_) {
            if (cb)
                TaskQueue::mainThread().post([cb = std::move(cb), cancelled] { cb(cancelled); });
        }
        unanswered_.clear();
    }
    mode_ = Mode::Off;
}

bool SessionLog::isRecording() const {
    std::lock_guard lock(mutex_);
    return mode_ == Mode::Recording;
}

bool SessionLog::isReplaying() const {
    std::lock_guard lock(mutex_);
    return mode_ == Mode::Replaying;
}

// Flushing also pushes out the unflushed lines before it, so the clock reads and requests of a
// frame reach the file with the next frame or input line.
void SessionLog::write(const std::string& line, bool flush) {
    out_ << line << '\n';
    if (flush) out_.flush();
}

void SessionLog::fail(const std::string& message) {
    // Only the first difference counts: after it the game and the log have parted, and later ones
    // would be consequences. The mode stays Replaying, but the log is no longer consulted.
    if (!failure_.empty()) return;
    // A message starts with a line number or a space, giving "name:12: the log has..." or "name:
    // the log ends...".
    failure_ = name_ + ":" + message;
    logWrite(LogPriority::Error, "SessionLog", failure_);
}

std::string SessionLog::describe(const Event& e) {
    // Indexed by Event::Kind, so the order must follow that enum, and a new kind needs its name
    // here.
    static constexpr const char* kNames[] = {
        "a clock read",   "a frame",   "a touch",     "a key or app event", "a request",
        "an HTTP answer", "an answer", "a file read", "a line written",     "the end line"};
    return number(e.line) + ": the log has " + kNames[static_cast<int>(e.kind)];
}

// Takes the next event if it is of this kind; otherwise the replay fails and the event stays where
// it is. `what` completes the sentence after "where". The pointer goes into events_ and is valid
// until that is cleared.
const SessionLog::Event* SessionLog::expect(Event::Kind kind, const std::string& what) {
    if (next_ >= events_.size()) {
        fail(" the log ends before its end line, where " + what);
        return nullptr;
    }
    const Event& e = events_[next_];
    if (e.kind != kind) {
        fail(describe(e) + " where " + what);
        return nullptr;
    }
    ++next_;
    return &e;
}

// Recording notes the live time and passes it on. A replay gives the logged time instead, so the
// game must read the clock as often, and at the same points, as it did in the recording. After a
// failure the live time is used again.
TimeOfDay SessionLog::clock(TimeOfDay live) {
    std::lock_guard lock(mutex_);
    if (mode_ == Mode::Recording) {
        write("clock " + number(live.seconds) + " " + number(live.microseconds));
    } else if (mode_ == Mode::Replaying && failure_.empty()) {
        if (const Event* e = expect(Event::Kind::Clock, "the game reads the clock"))
            return {e->seconds, e->micros};
    }
    return live;
}

void SessionLog::recordFrame(float dt) {
    std::lock_guard lock(mutex_);
    if (mode_ != Mode::Recording) return;
    // Written before the frame line, so that replayFrame() delivers these answers before it
    // returns that frame's step. In both modes the callbacks go through the task queue, which
    // keeps them at the same point of the game.
    for (Held& h : held_) {
        write("http " + number(h.request) + " " + number(h.response.code) + " " +
              encode(h.response.error) + " " + encode(h.response.body));
        TaskQueue::mainThread().post(
            [cb = std::move(h.callback), r = std::move(h.response)] { cb(r); });
    }
    held_.clear();
    write("frame " + number(dt), true);
    ++frames_;
}

// Plays the log up to and including the next frame line and returns its time step: for "touch",
// "http", "frame" it applies the touch, posts the answer and returns. Nothing comes back when no
// replay runs, at the end line or after a failure; isReplaying() stays true until stop().
std::optional<float> SessionLog::replayFrame(const std::function<void(const Input&)>& apply) {
    std::lock_guard lock(mutex_);
    while (mode_ == Mode::Replaying && failure_.empty() && !finished_) {
        if (next_ >= events_.size()) {
            fail(" the log ends before its end line, where the game starts a frame");
            break;
        }
        const Event& e = events_[next_];
        switch (e.kind) {
            case Event::Kind::Frame:
                ++next_;
                ++frames_;
                return e.value;
            case Event::Kind::Touch:
            case Event::Kind::Input:
            case Event::Kind::Answer:
                ++next_;
                // `apply` comes back into touch() or input(), which refuse live input during a
                // replay; the flag lets the log's own through.
                injecting_ = true;
                apply(e.input);
                injecting_ = false;
                break;
            case Event::Kind::Http:
                ++next_;
                deliver(e);
                break;
            case Event::Kind::End:
                ++next_;
                finished_ = true;
                // The last check of a replay: having started from the same settings, the game must
                // have arrived at the same file. A missing file counts as empty, as in stop().
                if (settingsText().value_or("") != e.text)
                    fail(number(e.line) + ": the settings file at the end differs from the log's");
                break;
            // A clock read, request, file read or written line still waiting here is one the game
            // did not make in the last frame, so it has left the recorded path.
            default:
                fail(describe(e) + " where the game starts a frame");
        }
    }
    return std::nullopt;
}

// Matches by request number, so answers may come in another order than their requests.
void SessionLog::deliver(const Event& e) {
    const auto it = unanswered_.find(e.request);
    if (it == unanswered_.end()) {
        fail(number(e.line) + ": the log answers request " + number(e.request) +
             ", which the game has not sent or has had answered");
        return;
    }
    HttpResponse response;
    response.code = e.code;
    response.error = e.text;
    response.body = e.body;
    if (it->second) {
        TaskQueue::mainThread().post(
            [cb = std::move(it->second), response = std::move(response)] { cb(response); });
    }
    // Removed even when there was no callback, so a second answer to the same number fails above.
    unanswered_.erase(it);
}

// Returns whether the game should act on the touch: false for live touches during a replay,
// including one that has failed but is not stopped yet.
bool SessionLog::touch(TouchPhase phase, int id, Vec2 point) {
    std::lock_guard lock(mutex_);
    if (mode_ == Mode::Recording) {
        write(std::string("touch ") + kPhases[static_cast<int>(phase)] + " " + number(id) + " " +
                  number(point.x) + " " + number(point.y),
              true);
    }
    return mode_ != Mode::Replaying || injecting_;
}

bool SessionLog::backKey() {
    return input("back");
}

bool SessionLog::appState(bool background) {
    return input(background ? "background" : "foreground");
}

// Shared by the events that are a single word. The word goes into the log as it stands, so it must
// be one that start() knows.
bool SessionLog::input(const char* word) {
    std::lock_guard lock(mutex_);
    if (mode_ == Mode::Recording) write(word, true);
    return mode_ != Mode::Replaying || injecting_;
}

// Returns the callback to send the request with, or nothing when the log will answer it and no
// request should go out.
std::optional<HttpClient::Callback> SessionLog::request(const std::string& url,
                                                        HttpClient::Callback callback) {
    std::lock_guard lock(mutex_);
    // Numbers count from 0 in both modes and are reset by clear(), so a request has the same
    // number in the replay if the game posts in the same order.
    const int n = requests_;
    if (mode_ == Mode::Recording) {
        ++requests_;
        write("request " + number(n) + " " + encode(url));
        // Runs on the main thread when the worker's answer comes; held for the next frame.
        return [this, n, callback = std::move(callback)](const HttpResponse& response) {
            std::lock_guard held(mutex_);
            // The mode is read when the answer arrives: if the recording has stopped meanwhile,
            // the callback runs directly.
            if (mode_ == Mode::Recording) {
                held_.push_back({n, callback, response});
            } else if (callback) {
                callback(response);
            }
        };
    }
    if (mode_ != Mode::Replaying || !failure_.empty()) return callback;
    const Event* e = expect(Event::Kind::Request, "the game posts request " + number(n));
    if (!e) return callback;
    if (e->request != n || e->text != url) {
        fail(number(e->line) + ": the game posts request " + number(n) + " to " + url +
             ", which the log does not have");
        return callback;
    }
    ++requests_;
    // Kept until deliver() finds the logged answer, or until stop() cancels it.
    unanswered_[n] = std::move(callback);
    return std::nullopt;
}

void SessionLog::answer(bool yes) {
    std::lock_guard lock(mutex_);
    if (mode_ == Mode::Recording) write(yes ? "answer yes" : "answer no", true);
}

// Does not go through expect(): another event coming next is no failure here, just no answer yet.
std::optional<bool> SessionLog::takeAnswer() {
    std::lock_guard lock(mutex_);
    if (mode_ != Mode::Replaying || !failure_.empty() || next_ >= events_.size() ||
        events_[next_].kind != Event::Kind::Answer)
        return std::nullopt;
    return events_[next_++].input.yes;
}

// A replay returns the text the recording read, whatever the live file holds now, so a changed
// file cannot alter the game's course.
std::string SessionLog::textRead(const std::string& live) {
    std::lock_guard lock(mutex_);
    if (mode_ == Mode::Recording) {
        write("read " + encode(live));
    } else if (mode_ == Mode::Replaying && failure_.empty()) {
        if (const Event* e = expect(Event::Kind::Read, "the game reads a file of its own"))
            return e->text;
    }
    return live;
}

// The caller's line is compared, not replaced: a replay fails at the first line that differs from
// the recorded one, with both texts in the message.
void SessionLog::textWritten(const std::string& line) {
    std::lock_guard lock(mutex_);
    if (mode_ == Mode::Recording) {
        write("wrote " + encode(line));
    } else if (mode_ == Mode::Replaying && failure_.empty()) {
        const Event* e = expect(Event::Kind::Wrote, "the game writes \"" + line + "\"");
        if (e && e->text != line)
            fail(number(e->line) + ": the game writes \"" + line + "\" where the log has \"" +
                 e->text + "\"");
    }
}

}  // namespace engine
