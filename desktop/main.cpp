// The Linux desktop program: the game in an SDL2 window, or headless on EGL.
//
//   tarvolo [--headless] [--mute] [--size WxH] [--frames N] [--screenshot file.png]
//           [--data-dir DIR] [--record FILE | --replay FILE] [--force] [--store=delayed]
//           [--verbose]
//   tarvolo --ledger [N] [--data-dir DIR]
//   tarvolo --help
//
// usage() below is the player's description of every option; keep it and this list in step.
// --size sets the window (or pbuffer) in pixels, 1280x768 by default; --frames stops after N
// frames (the headless default is 600, ten seconds of game time; the window runs until it is
// closed); --screenshot writes the last frame as PNG; --mute keeps the window silent (headless
// always is); --data-dir is where the game keeps its settings and progress (the XDG data
// directory, ~/.local/share/tarvolo, by default); --store=delayed makes the coin store ask for a
// confirmation and answer a moment later, as a platform store does (it answers at once
// otherwise).
// --record writes the session's log to FILE: everything the game read from outside.
// Neither a recording nor a screenshot is written into the data directory (a link or another
// spelling of a path there is followed), and an existing file is replaced only with --force:
// a mistyped path must not cost the player's progress or ledger.
// --replay plays such a log back, in the window or headless, at the log's frame size and for
// the log's frames, and reports whether the session ended as recorded; the player's input is
// ignored meanwhile. It starts from the settings the recording started from, in --data-dir
// (which must have no settings file yet) or in a new temporary folder.
// --ledger prints the last N (20) entries of the coin ledger and its totals by reason, over
// ledger.txt and the older ledger.1.txt in the data directory, says when the ledger's balance
// is not the one the saved record holds, and exits without a window; it only reads.
// One game runs on a data folder at a time: a second start is told so (on stderr, and in a
// dialog in the window) and ends.
// The window is resizable and keeps the design-resolution policy; F11 or Alt+Enter switches
// full screen. Closing it ends the game the way the director ends it.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LedgerFile.h"
#include "PageData.h"
#include "WindowControls.h"
#include "engine/host/ApplicationFactory.h"
#include "engine/host/EglHeadlessHost.h"
#include "engine/host/SdlWindowHost.h"
#include "engine/services/DataFolderLock.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/SessionLog.h"
#include "engine/services/SettingsStore.h"
#include "morvane_data.h"
#include "morvane_iap.h"

namespace {

constexpr uint64_t kDefaultHeadlessFrames = 600;

constexpr const char* kUsage =
    "usage: tarvolo [OPTION]...\n"
    "       tarvolo --ledger [N] [--data-dir DIR]\n"
    "\n"
    "Tarvolo, a slot-machine game. Without options it opens its window and plays; progress is\n"
    "saved in ~/.local/share/tarvolo (the XDG data directory).\n"
    "\n"
    "  --size WxH          window (or headless frame) size in pixels, 1280x768 by default\n"
    "  --mute              play without sound\n"
    "  --data-dir DIR      keep settings, progress and the coin ledger in DIR\n"
    "  --store=delayed     the coin store asks for a confirmation and answers a moment later,\n"
    "                      as a platform store does (by default purchases complete at once)\n"
    "  --headless          draw offscreen, without a window or sound (600 frames by default)\n"
    "  --frames N          stop after N frames\n"
    "  --screenshot FILE   write the last frame drawn to FILE as PNG\n"
    "  --record FILE       record the session (everything the game reads) into FILE\n"
    "  --force             let --record and --screenshot replace an existing file (never one\n"
    "                      of the data directory's)\n"
    "  --replay FILE       play a recorded session back, in a new temporary data folder (or an\n"
    "                      empty --data-dir), and say whether it ended as recorded\n"
    "  --ledger [N]        print the last N (20) coin ledger entries and the totals, and exit\n"
    "  --verbose           also print the log's information lines (message box texts, ...)\n"
    "  --help              print this help and exit\n"
    "\n"
    "In the window: F11 or Alt+Enter switches full screen, Escape is the back key; in a\n"
    "message box Return picks the first button and Escape the last.\n";

void usage(FILE* to) {
    std::fputs(kUsage, to);
}

// Without --verbose the terminal shows problems only: warnings and errors, not the
// information lines (message box texts, questions) nor the library's debug log.
void quietLog() {
    engine::setLogSink(
        [](engine::LogPriority priority, std::string_view tag, std::string_view text) {
            if (priority < engine::LogPriority::Warn || tag == "ZQZQ") return;
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                text.remove_suffix(1);
            std::fprintf(stderr, "%c/%.*s: %.*s\n", engine::logPriorityLetter(priority),
                         static_cast<int>(tag.size()), tag.data(), static_cast<int>(text.size()),
                         text.data());
        });
}

bool parseSize(const char* text, engine::Size* out) {
    int w = 0, h = 0;
    char extra = 0;
    constexpr int kMax = engine::SessionLog::kMaxFrameSide;
    if (std::sscanf(text, "%dx%d%c", &w, &h, &extra) != 2 || w <= 0 || h <= 0 || w > kMax ||
        h > kMax)
        return false;
    *out = engine::Size(static_cast<float>(w), static_cast<float>(h));
    return true;
}

bool parseCount(const char* text, uint64_t* out) {
    char* end = nullptr;
    const unsigned long long n = std::strtoull(text, &end, 10);
    if (end == text || *end != '\0' || text[0] == '-') return false;
    *out = n;
    return true;
}

// Why the program must not write `path` (a recording or a screenshot), or "" when it may: any
// file of the data directory, reached by whatever path or link, is the player's; any other
// existing file is replaced only when forced.
std::string whyNotWrite(const std::filesystem::path& path, bool force) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path data = fs::weakly_canonical(engine::FileUtils::instance().writablePath(), ec);
    if (data.filename().empty()) data = data.parent_path();
    const fs::path target = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (data.empty()) return "cannot be told apart from the data directory's files";
    if (std::mismatch(data.begin(), data.end(), target.begin(), target.end()).first == data.end())
        return "is in the data directory " + data.string();
    // A second name (a hard link) of one of the game's files.
    for (const fs::directory_entry& entry : fs::directory_iterator(data, ec)) {
        if (fs::equivalent(entry.path(), target, ec)) return "is " + entry.path().string();
    }
    if (fs::exists(fs::symlink_status(path, ec)) && !force) return "exists; --force writes over it";
    return "";
}

// The coins of the record saved in `dir`, read without touching the file; none when there is
// no record that the game would load.
std::optional<int> savedCoins(const std::filesystem::path& dir) {
    std::string text, error;
    engine::SettingsStore::Values values;
    if (engine::SettingsStore::readFile(dir / "settings.txt", text, error) !=
            engine::SettingsStore::ReadStatus::Read ||
        !engine::SettingsStore::parse(text, values))
        return std::nullopt;
    const auto data = values.find("data");
    if (data == values.end()) return std::nullopt;
    std::vector<char> bytes(static_cast<size_t>(zq_base64_decode_len(data->second.c_str())) + 1);
    GameStateRecord record;
    if (zq_base64_decode(bytes.data(), data->second.c_str()) != static_cast<int>(sizeof record))
        return std::nullopt;
    std::memcpy(&record, bytes.data(), sizeof record);
    return record.coins;
}

// The ledger of the data directory, for a player or support to read.
int printLedger(uint64_t last) {
    const std::filesystem::path dir = engine::SettingsStore::defaultPath().parent_path();
    std::vector<std::string> problems;
    const std::vector<LedgerEntry> entries = LedgerFile::readAll(dir, &problems);
    for (const std::string& p : problems) std::fprintf(stderr, "tarvolo: %s\n", p.c_str());
    const std::optional<int> coins = savedCoins(dir);
    if (entries.empty() && problems.empty()) {
        std::printf("no coin ledger in %s\n", dir.c_str());
    } else {
        std::printf("coin ledger in %s\n%s", dir.c_str(),
                    ledgerReport(entries, static_cast<size_t>(last)).c_str());
    }
    const int64_t balance = entries.empty() ? 0 : entries.back().balance;
    if (coins && *coins != balance) {
        std::printf(
            "the saved record holds %d coins, not the ledger's %lld: %+lld coins changed "
            "without an entry (the game's next start enters them as a reconcile)\n",
            *coins, static_cast<long long>(balance), static_cast<long long>(*coins - balance));
    }
    return 0;
}

// Whether this copy may use the data folder; when another copy holds it, the player is told,
// in a system dialog too when not headless.
bool claimDataFolder(engine::DataFolderLock& lock, bool headless) {
    const std::filesystem::path dir = engine::SettingsStore::defaultPath().parent_path();
    if (lock.acquire(dir) != engine::DataFolderLock::Status::Busy) return true;
    const std::string text = "The game is already running with the data folder " + dir.string() +
                             "; only one copy can use it at a time.";
    std::fprintf(stderr, "tarvolo: %s\n", text.c_str());
    // No game runs to draw a box in its frame: the system's dialog says it.
    if (!headless) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "", text.c_str(), nullptr);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    engine::HostOptions options;
    bool headless = false;
    bool framesGiven = false;
    bool dataDirGiven = false;
    std::string recordPath;
    std::string replayPath;
    bool ledger = false;
    bool force = false;
    bool verbose = false;
    uint64_t ledgerEntries = 20;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        } else if (arg == "--verbose") {
            verbose = true;
        } else if (arg == "--ledger") {
            ledger = true;
            if (hasValue && parseCount(argv[i + 1], &ledgerEntries)) ++i;
        } else if (arg == "--headless") {
            headless = true;
        } else if (arg == "--force") {
            force = true;
        } else if (arg == "--store=delayed") {
            zq_iap_use_delayed_store(true);
        } else if (arg == "--mute") {
            options.mute = true;
        } else if (arg == "--size" && hasValue && parseSize(argv[i + 1], &options.frameSize)) {
            ++i;
        } else if (arg == "--frames" && hasValue && parseCount(argv[i + 1], &options.maxFrames)) {
            framesGiven = true;
            ++i;
        } else if (arg == "--screenshot" && hasValue) {
            options.screenshotPath = argv[++i];
        } else if (arg == "--data-dir" && hasValue && argv[i + 1][0] != '\0') {
            // Set before anything opens the settings store, which lives there.
            engine::FileUtils::instance().setWritablePath(argv[++i]);
            dataDirGiven = true;
        } else if (arg == "--record" && hasValue && replayPath.empty()) {
            recordPath = argv[++i];
        } else if (arg == "--replay" && hasValue && recordPath.empty()) {
            replayPath = argv[++i];
        } else {
            std::fprintf(stderr,
                         "tarvolo: bad argument \"%s\" (tarvolo --help lists the options)\n",
                         arg.c_str());
            return 2;
        }
    }
    if (!verbose) quietLog();
    if (ledger) return printLedger(ledgerEntries);
    for (const std::string& output : {recordPath, options.screenshotPath}) {
        if (output.empty()) continue;
        if (const std::string why = whyNotWrite(output, force); !why.empty()) {
            std::fprintf(stderr, "tarvolo: not writing %s: it %s\n", output.c_str(), why.c_str());
            return 2;
        }
    }
    engine::SessionLog& log = engine::SessionLog::instance();
    std::string error;
    if (!replayPath.empty()) {
        if (!dataDirGiven) {
            std::string dir = (std::filesystem::temp_directory_path() / "tarvolo-replay-XXXXXX");
            if (!mkdtemp(dir.data())) {
                std::fprintf(stderr, "tarvolo: cannot create a folder for the replay\n");
                return 1;
            }
            std::fprintf(stderr, "tarvolo: replaying in %s\n", dir.c_str());
            engine::FileUtils::instance().setWritablePath(dir + "/");
        }
        if (!log.replay(replayPath, &error)) {
            std::fprintf(stderr, "tarvolo: %s\n", error.c_str());
            return 1;
        }
        options.frameSize = log.frameSize();
        // Boxes take touches where they are drawn: the replay draws them as the session did.
        options.dialogs = log.dialogsInFrame();
    } else {
        // The player answers in the frame; headless, a box shows in the screenshot.
        options.dialogs = true;
        if (headless && !framesGiven) options.maxFrames = kDefaultHeadlessFrames;
    }
    engine::DataFolderLock folderLock;
    if (!claimDataFolder(folderLock, headless)) return 1;
    if (!recordPath.empty() &&
        !log.record(recordPath, options.frameSize, &error, options.dialogs)) {
        std::fprintf(stderr, "tarvolo: %s\n", error.c_str());
        return 1;
    }

    std::unique_ptr<engine::Host> host;
    if (headless) {
        host = std::make_unique<engine::EglHeadlessHost>();
    } else {
        host = std::make_unique<engine::SdlWindowHost>();
    }
    if (!host->open(options)) {
        std::fprintf(stderr, "tarvolo: cannot open the %s\n",
                     headless ? "headless GL context" : "window");
        return 1;
    }
    SDL_Window* window = headless ? nullptr : static_cast<engine::SdlWindowHost&>(*host).window();
    if (window) {
        desktop::setWindowIcon(window, "icon/tarvolo.png");
        desktop::addFullScreenKeys(window);
    }
    std::unique_ptr<engine::Application> app = engine::createApplication();
    if (!app) return 1;
    const int status = host->run(*app);
    if (window) desktop::removeFullScreenKeys();
    host.reset();  // the engine shuts down while the application object still exists
    if (!replayPath.empty()) {
        if (!log.failure().empty()) {
            std::fprintf(stderr, "tarvolo: the replay stopped at frame %llu: %s\n",
                         static_cast<unsigned long long>(log.frames()), log.failure().c_str());
            return 1;
        }
        if (log.finished()) {
            std::fprintf(stderr, "tarvolo: replayed %llu frames; the session ended as recorded\n",
                         static_cast<unsigned long long>(log.frames()));
        }
    }
    return status;
}
