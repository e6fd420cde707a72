// The monkey's actions, its run and its invariants.
#include "Monkey.h"

#include <GLES2/gl2.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

#include "AppDelegate.h"
#include "LedgerFile.h"
#include "MonkeyStatus.h"
#include "PageData.h"
#include "PageMiniGame.h"
#include "PageShow.h"
#include "ZqScene.h"
#include "engine/director/Director.h"
#include "engine/host/EglHeadlessHost.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Menu.h"
#include "engine/services/Clock.h"
#include "engine/services/FileUtils.h"
#include "engine/services/MessageBox.h"
#include "engine/services/SessionLog.h"
#include "engine/services/SettingsStore.h"
#include "morvane_data.h"
#include "morvane_iap.h"
#include "morvane_scene.h"

namespace monkey {

namespace {

constexpr int kFramesPerMinute = 60 * 60;
constexpr size_t kMaxScenes = 12;
// A page is measured once its slide (half a second) is surely over.
constexpr uint64_t kSettleFrames = 60;
// Visits of a page that set its bounds, and how far a later visit may go past them: pages
// differ a little with what the record shows (a row more of cities, a dialog), a leak grows
// without end.
constexpr size_t kBaselineVisits = 3;
constexpr size_t kSlackNodes = 64;
constexpr size_t kSlackTextureBytes = 1 << 20;
// A page that changes this soon after a button's tap was left by it; buttons that stay on the
// page are tapped this many times as often as those that leave it.
constexpr uint64_t kLeaveFrames = 30;
constexpr unsigned kStayingWeight = 6;
const engine::Size kScreen{1280, 768};
// The title of the library's fatal-error messages ("fatal error").
constexpr std::string_view kFatalTitle = "\u81f4\u547d\u9519\u8bef";

size_t countNodes(const engine::Node* node) {
    size_t n = 1;
    for (const engine::Node* child : node->getChildren()) n += countNodes(child);
    return n;
}

void collectButtons(const engine::Node* node, std::vector<engine::Vec2>& out) {
    if (!node->isVisible()) return;
    if (const auto* menu = dynamic_cast<const engine::Menu*>(node)) {
        if (!menu->isEnabled()) return;
        for (const engine::Node* child : menu->getChildren()) {
            const auto* item = dynamic_cast<const engine::MenuItemSprite*>(child);
            if (!item || !item->isEnabled() || !item->isVisible()) continue;
            const engine::Rect r = item->rect();
            const engine::Vec2 centre = menu->convertToWorldSpace({r.midX(), r.midY()});
            if (centre.x >= 0 && centre.y >= 0 && centre.x < kScreen.width &&
                centre.y < kScreen.height)
                out.push_back(centre);
        }
    }
    for (const engine::Node* child : node->getChildren()) collectButtons(child, out);
}

// What a crash report needs, kept where a signal handler can read it.
struct CrashNote {
    uint32_t seed = 0;
    volatile uint64_t frame = 0;
    char log[512] = {};
} crashNote;

void writeText(const char* text) {
    ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

void writeNumber(uint64_t n) {
    char digits[24];
    char* p = digits + sizeof digits;
    *--p = '\0';
    do {
        *--p = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n);
    writeText(p);
}

// A crash is a failure like any other: the seed, the frame and the log, whose frames up to the
// crash are on disk, then the signal's default action.
void onCrash(int signal) {
    writeText("FAILED: crashed (signal ");
    writeNumber(static_cast<uint64_t>(signal));
    writeText("): seed ");
    writeNumber(crashNote.seed);
    writeText(", frame ");
    writeNumber(crashNote.frame);
    writeText("\nreplay: tarvolo --headless --replay ");
    writeText(crashNote.log);
    writeText("\n");
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

ZqScene* runningPage() {
    return dynamic_cast<ZqScene*>(engine::Director::getInstance()->getRunningScene());
}

// The running page's name; the mini-game page with its game, since each game is a page of its
// own to the player (and has a size of its own).
std::string runningPageName() {
    ZqScene* scene = runningPage();
    if (!scene) return "";
    const std::string name = scene->getSceneName();
    if (const auto* mini = dynamic_cast<const PageMiniGame*>(scene->getSceneLayer())) {
        static const char* const games[] = {"chests", "cards", "jigsaw", "wheel", "quiz", "flying"};
        return name + " (" + games[static_cast<int>(mini->game())] + ")";
    }
    return name;
}

// The dialog the slot page shows, or "".
std::string slotDialogName() {
    ZqScene* scene = runningPage();
    const auto* slot = scene ? dynamic_cast<const PageShow*>(scene->getSceneLayer()) : nullptr;
    if (!slot) return "";
    if (slot->getJackpotDialog()) return "PageShow jackpot dialog";
    if (slot->getLineDialog()) return "PageShow lines dialog";
    if (slot->getRewardDialog()) return "PageShow reward dialog";
    return "";
}

// The status file, mapped for the run; no mapping (status() null) when none was asked for or
// the file could not be made, which the run reports.
class StatusMap {
public:
    explicit StatusMap(const std::filesystem::path& file) {
        const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) return;
        if (::ftruncate(fd, sizeof(Status)) == 0) {
            void* at = ::mmap(nullptr, sizeof(Status), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            if (at != MAP_FAILED) status_ = static_cast<Status*>(at);
        }
        ::close(fd);  // the mapping stays
        if (!status_) return;
        std::memcpy(status_->magic, Status::kMagic, sizeof status_->magic);
        status_->pid = static_cast<uint32_t>(::getpid());
    }
    ~StatusMap() {
        if (status_) ::munmap(status_, sizeof(Status));
    }
    StatusMap(const StatusMap&) = delete;
    StatusMap& operator=(const StatusMap&) = delete;

    Status* status() const { return status_; }

private:
    Status* status_ = nullptr;
};

template <size_t N>
void putText(char (&field)[N], const std::string& text) {
    std::snprintf(field, N, "%s", text.c_str());
}

// What the slot page is busy with; the other pages are named by their page alone.
std::string runningPhase() {
    if (!engine::MessageBox::pending().empty()) return "question";
    auto* scene = dynamic_cast<ZqScene*>(engine::Director::getInstance()->getRunningScene());
    const auto* slot = scene ? dynamic_cast<const PageShow*>(scene->getSceneLayer()) : nullptr;
    if (!slot) return "";
    if (slot->getJackpotDialog() || slot->getLineDialog() || slot->getRewardDialog())
        return "dialog";
    return slot->getSpinButton()->isEnabled() ? "idle" : "spin";
}

// The run that PageData's flush hook reports to.
Monkey* g_running = nullptr;

void onFlush() {
    if (g_running) g_running->onSave();
}

constexpr std::pair<KillAt::Event, const char*> kKillEvents[] = {
    {KillAt::Event::SpinEnd, "spin-end"},
    {KillAt::Event::Save, "save"},
    {KillAt::Event::MiniGame, "mini-game"},
    {KillAt::Event::Purchase, "purchase"},
};

// The title of the delayed store's question (morvane_iap).
constexpr std::string_view kStoreTitle = "Store";

}  // namespace

std::optional<KillAt> parseKillAt(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view name = text.substr(0, colon);
    const std::string number(text.substr(colon + 1));
    char* end = nullptr;
    const long n = std::strtol(number.c_str(), &end, 10);
    if (number.empty() || *end != '\0' || n < 0 || n > 1'000'000) return std::nullopt;
    for (const auto& [event, eventName] : kKillEvents) {
        // Saves are counted from 1; a purchase can be killed in its own frame.
        if (name == eventName && (n >= 1 || event == KillAt::Event::Purchase))
            return KillAt{event, static_cast<int>(n)};
    }
    return std::nullopt;
}

const char* killEventName(KillAt::Event event) {
    for (const auto& [e, name] : kKillEvents) {
        if (e == event) return name;
    }
    return "";
}

std::string checkRecordRanges(const GameStateRecord& r) {
    struct Field {
        std::string name;
        int value, low, high;
    };
    std::vector<Field> fields = {
        {"currentCity", r.currentCity, 1, GameStateRecord::kCities},
        {"selectedItem", r.selectedItem, 0, GameStateRecord::kItems},
        {"returnPage", r.returnPage, 0, 4},
        {"shopReturnPage", r.shopReturnPage, 0, 4},
        {"purchasePack", r.purchasePack, 0, GameStateRecord::kCoinPacks},
        {"pointsBoost", r.pointsBoost, 0, 6},
        {"miniGameIndex", r.miniGameIndex, 0, GameStateRecord::kMiniGames - 1},
    };
    for (int c = 1; c <= GameStateRecord::kCities; ++c) {
        const std::string city = "[" + std::to_string(c) + "]";
        fields.push_back({"cityBet" + city, r.cityBet[c], 1, 3});
        fields.push_back({"cityLines" + city, r.cityLines[c], 1, 20});
        fields.push_back({"cityLevel" + city, r.cityLevel[c], 0, 5});
        fields.push_back({"cityOpen" + city, r.cityOpen[c], 0, 1});
    }
    for (int g = 0; g < GameStateRecord::kCityGroups; ++g)
        fields.push_back({"groupMaxLines[" + std::to_string(g) + "]", r.groupMaxLines[g], 0, 20});
    for (const Field& f : fields) {
        if (f.value < f.low || f.value > f.high)
            return f.name + " is " + std::to_string(f.value) + ", outside " +
                   std::to_string(f.low) + ".." + std::to_string(f.high);
    }
    return "";
}

Monkey::Monkey(Options options) : options_(std::move(options)), random_(options_.seed) {}

engine::Vec2 Monkey::randomPoint() {
    std::uniform_real_distribution<float> x(0, kScreen.width), y(0, kScreen.height);
    return {x(random_), y(random_)};
}

std::vector<engine::Vec2> Monkey::buttonCentres() const {
    std::vector<engine::Vec2> centres;
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
        collectButtons(scene, centres);
    return centres;
}

void Monkey::act(Report& report) {
    engine::TouchDispatcher& touches = engine::Director::getInstance()->getTouchDispatcher();
    if (drag_.framesLeft > 0) {
        drag_.at = drag_.at + drag_.step;
        if (--drag_.framesLeft > 0) {
            touches.touchMoved(0, drag_.at);
        } else {
            touches.touchEnded(0, drag_.at);
        }
        return;
    }
    // A player reads a question for half a second before answering it.
    if (const auto questions = engine::MessageBox::pending(); !questions.empty()) {
        if (++questionWait_ >= 30) {
            const bool store = questions.front().title == kStoreTitle;
            // A run aimed at a purchase in flight buys whenever the store asks.
            const bool yes =
                (store && options_.killAt.event == KillAt::Event::Purchase) || random_() % 2 == 0;
            engine::MessageBox::answerPending(yes);
            ++report.answers;
            questionWait_ = 0;
            if (store && yes) {
                ++purchasesConfirmed_;
                if (status_)
                    status_->purchasesConfirmed = static_cast<uint32_t>(purchasesConfirmed_);
                if (options_.killAt.event == KillAt::Event::Purchase && killFrame_ == 0)
                    killFrame_ = frame_ + static_cast<uint64_t>(options_.killAt.n);
            }
        }
        return;
    }
    // About one action in ten frames: pages get time to move between them.
    if (random_() % 10 != 0) return;
    const unsigned kind = random_() % 100;
    if (kind < 75) {
        const std::vector<engine::Vec2> centres = buttonCentres();
        if (!centres.empty()) {
            auto key = [](engine::Vec2 v) {
                return std::pair<int, int>{static_cast<int>(v.x), static_cast<int>(v.y)};
            };
            const std::set<std::pair<int, int>>& leaving = leaving_[page_];
            std::vector<unsigned> weights;
            unsigned total = 0;
            for (const engine::Vec2& c : centres) {
                weights.push_back(leaving.count(key(c)) ? 1 : kStayingWeight);
                total += weights.back();
            }
            unsigned pick = random_() % total;
            size_t i = 0;
            for (; i + 1 < weights.size() && pick >= weights[i]; ++i) pick -= weights[i];
            const engine::Vec2 at = centres[i];
            lastTap_ = {page_, key(at), frame_};
            touches.touchBegan(0, at);
            touches.touchEnded(0, at);
            ++report.buttonTaps;
            return;
        }
    }
    if (kind < 88) {
        const engine::Vec2 at = randomPoint();
        touches.touchBegan(0, at);
        touches.touchEnded(0, at);
        ++report.randomTaps;
        return;
    }
    drag_.framesLeft = 8 + static_cast<int>(random_() % 16);
    drag_.at = randomPoint();
    drag_.step = (randomPoint() - drag_.at) * (1.f / static_cast<float>(drag_.framesLeft));
    touches.touchBegan(0, drag_.at);
    ++report.drags;
}

std::string Monkey::checkPage(const std::string& name, uint64_t frame) {
    PageSize now;
    now.nodes = countNodes(engine::Director::getInstance()->getRunningScene());
    // The cache holds each file's texture once and grows with the pages seen so far, so a later
    // visit may find more there for good reason; what the pages make themselves (labels,
    // screen captures) lives outside it, and that must not grow from visit to visit.
    const size_t live = engine::Texture2D::liveBytes();
    const size_t cached = engine::TextureCache::instance().memoryBytes();
    now.textureBytes = live > cached ? live - cached : 0;
    std::vector<PageSize>& seen = sizes_[name];
    seen.push_back(now);
    if (seen.size() <= kBaselineVisits) return "";
    PageSize bound;
    for (size_t i = 0; i < kBaselineVisits; ++i) {
        bound.nodes = std::max(bound.nodes, seen[i].nodes);
        bound.textureBytes = std::max(bound.textureBytes, seen[i].textureBytes);
    }
    bound.nodes += bound.nodes / 2 + kSlackNodes;
    bound.textureBytes += bound.textureBytes / 2 + kSlackTextureBytes;
    const std::string visit = name + " at visit " + std::to_string(seen.size()) + " (frame " +
                              std::to_string(frame) + ")";
    if (now.nodes > bound.nodes)
        return visit + " has " + std::to_string(now.nodes) +
               " nodes; its first visits had at most " + std::to_string(seen[0].nodes) + ".." +
               std::to_string(bound.nodes);
    if (now.textureBytes > bound.textureBytes)
        return visit + " holds " + std::to_string(now.textureBytes) +
               " bytes of textures outside the cache; the bound from its first visits is " +
               std::to_string(bound.textureBytes);
    return "";
}

std::string Monkey::checkLedger(int coins, LedgerTotals& totals) {
    namespace fs = std::filesystem;
    const fs::path file = options_.dataDir / LedgerFile::kFileName;
    std::error_code ec;
    const uintmax_t size = fs::file_size(file, ec);
    if (ec) return "no coin ledger at " + file.string();
    const auto readFrom = [](const fs::path& f, uintmax_t offset) {
        std::ifstream in(f, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(offset));
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    std::string fresh;
    if (size < ledgerRead_) {
        // Rotated since the last check: the rest of the older file, then the new one.
        fresh = readFrom(options_.dataDir / LedgerFile::kOldFileName, ledgerRead_);
        ledgerRead_ = 0;
    }
    const std::string current = readFrom(file, ledgerRead_);
    // Appends are whole lines; a partial one would show at the next check as a bad entry.
    const size_t whole = current.rfind('\n') + 1;  // 0 when there is no '\n'
    fresh += current.substr(0, whole);
    ledgerRead_ += whole;
    size_t pos = 0;
    while (pos < fresh.size()) {
        const size_t eol = fresh.find('\n', pos);
        const std::string_view line(fresh.data() + pos, eol - pos);
        pos = eol + 1;
        if (line.empty() || line == kLedgerHeader) continue;  // after a cut-off line: empty
        LedgerEntry e;
        std::string why;
        if (!parseLedgerEntry(line, e, &why))
            return "the ledger has a bad line (" + why + "): \"" + std::string(line) + "\"";
        if (ledgerEntries_ == 0 && e.reason != CoinReason::Reconcile)
            return "the ledger starts with " + std::string(coinReasonName(e.reason)) +
                   ", not a reconcile";
        if (e.balance != ledgerBalance_ + e.amount)
            return "the ledger's balance " + std::to_string(e.balance) + " is not " +
                   std::to_string(ledgerBalance_) + " plus " + std::to_string(e.amount) + ": \"" +
                   std::string(line) + "\"";
        ledgerBalance_ = e.balance;
        ++ledgerEntries_;
        ReasonTotal& t = totals[static_cast<size_t>(e.reason)];
        ++t.count;
        t.sum += e.amount;
    }
    if (ledgerBalance_ != coins)
        return "the ledger's balance is " + std::to_string(ledgerBalance_) +
               ", the saved record has " + std::to_string(coins) + " coins";
    // The delayed store delivers a pack for each confirmation, once; an answer owed at a kill
    // dies with the process (the immediate store answers inside the tap, unseen here).
    const int64_t packs = totals[static_cast<size_t>(CoinReason::CoinPack)].count;
    if (status_) status_->coinPacksCredited = static_cast<uint32_t>(packs);
    if (options_.delayedStore && packs > purchasesConfirmed_)
        return std::to_string(packs) + " coin packs credited for " +
               std::to_string(purchasesConfirmed_) + " purchases confirmed";
    return "";
}

void Monkey::onSave() {
    const GameStateRecord& r = *PageData::shareData();
    const bool coinsChanged = r.coins != savedCoins_;
    savedCoins_ = r.coins;
    bool aimed = false;
    switch (options_.killAt.event) {
        case KillAt::Event::SpinEnd:
            aimed = r.spinWin != 0 || r.jackpotPending != 0;
            break;
        case KillAt::Event::Save:
            aimed = coinsChanged;
            break;
        case KillAt::Event::MiniGame:
            aimed = coinsChanged && runningPageName().starts_with("PageMiniGame");
            break;
        case KillAt::Event::None:
        case KillAt::Event::Purchase:
            break;
    }
    if (aimed && ++aimedSaves_ == options_.killAt.n) killNow();
}

void Monkey::killNow() {
    if (status_) putText(status_->killedAt, killEventName(options_.killAt.event));
    std::raise(SIGKILL);
    std::abort();  // not reached: SIGKILL cannot be caught
}

std::string Monkey::checkInvariants(Report& report) {
    const GameStateRecord& r = *PageData::shareData();
    if (r.coins < 0) return "coins are " + std::to_string(r.coins);
    if (std::string range = checkRecordRanges(r); !range.empty()) return range;

    const std::string data = engine::SettingsStore::instance().getString("data");
    if (data != lastData_) {
        lastData_ = data;
        // What the next start would load: the file, read afresh.
        engine::SettingsStore file;
        if (!file.open(engine::SettingsStore::instance().path()))
            return "the settings file does not load";
        const std::string text = file.getString("data");
        std::vector<char> bytes(text.size() + 4);
        const int n = zq_base64_decode(bytes.data(), text.c_str());
        if (n != static_cast<int>(sizeof r))
            return "the saved record decodes to " + std::to_string(n) + " bytes";
        // The count-up's three floats are the animation's own state: the coin store steps them
        // every frame and saves only the balance, so they are left out of the comparison.
        GameStateRecord saved;
        std::memcpy(&saved, bytes.data(), sizeof saved);
        GameStateRecord memory = r;
        saved.coinShown = memory.coinShown;
        saved.coinTarget = memory.coinTarget;
        saved.coinStart = memory.coinStart;
        const auto* a = reinterpret_cast<const char*>(&memory);
        const auto diff =
            std::mismatch(a, a + sizeof memory, reinterpret_cast<const char*>(&saved));
        if (diff.first != a + sizeof memory)
            return "the record in memory differs from the saved one at byte " +
                   std::to_string(diff.first - a);
        if (std::string ledger = checkLedger(saved.coins, report.ledger); !ledger.empty())
            return ledger;
    }

    // A misuse the library reports without ending the game: a page change in the middle of a
    // slide, which leaves its page stack out of step with the scenes.
    const auto& shown = engine::MessageBox::shown();
    for (; messagesSeen_ < shown.size(); ++messagesSeen_) {
        if (shown[messagesSeen_].title == kFatalTitle)
            return "the library reported a fatal error: " + shown[messagesSeen_].text;
    }

    engine::Director* d = engine::Director::getInstance();
    if (d->getSceneCount() > kMaxScenes)
        return std::to_string(d->getSceneCount()) + " scenes on the director's stack";
    if (const size_t pages = zq_get_scene_stack_name_array().size(); pages > kMaxScenes)
        return std::to_string(pages) + " pages on the scene stack: " + zq_get_scene_stack_string();

    if (!page_.empty() && frame_ == pageSince_ + kSettleFrames) {
        if (std::string page = checkPage(page_, frame_); !page.empty()) return page;
    }
    if (const GLenum error = glGetError(); error != GL_NO_ERROR)
        return "GL error " + std::to_string(error);
    return "";
}

Report Monkey::run() {
    Report report;
    engine::Clock::setTime({options_.startTime, 0});
    zq_iap_use_delayed_store(options_.delayedStore);
    engine::FileUtils::instance().setWritablePath(options_.dataDir.string() + "/");
    if (!engine::SettingsStore::instance().open(options_.dataDir / "settings.txt")) {
        report.failure = "cannot open the settings in " + options_.dataDir.string();
        return report;
    }
    // A ledger already in the folder is where the new entries carry on from.
    const std::vector<LedgerEntry> before = LedgerFile::readAll(options_.dataDir);
    ledgerEntries_ = static_cast<int64_t>(before.size());
    ledgerBalance_ = before.empty() ? 0 : before.back().balance;
    savedCoins_ = ledgerBalance_;
    std::error_code noFile;
    ledgerRead_ = std::filesystem::file_size(options_.dataDir / LedgerFile::kFileName, noFile);
    if (noFile) ledgerRead_ = 0;
    AppDelegate app;  // outlives the host, as in the desktop program
    engine::EglHeadlessHost host;
    engine::HostOptions hostOptions;
    hostOptions.frameSize = options_.frameSize;
    std::string error;
    if (!host.open(hostOptions)) {
        report.failure = "cannot open the headless GL context";
        return report;
    }
    engine::SessionLog& log = engine::SessionLog::instance();
    if (!log.record(options_.record, hostOptions.frameSize, &error)) {
        report.failure = error;
        return report;
    }
    std::optional<StatusMap> statusMap;
    Status* status = nullptr;
    if (!options_.status.empty()) {
        statusMap.emplace(options_.status);
        status = statusMap->status();
        if (!status) {
            report.failure = "cannot map the status file " + options_.status.string();
            return report;
        }
        // Loading first, before the launch's save writes the record back, shows a watcher
        // exactly what this start read.
        status->record = *PageData::shareData();
        status->loaded = 1;
    }
    status_ = status;
    g_running = this;
    PageData::setFlushHook(onFlush);
    if (!app.applicationDidFinishLaunching()) {
        PageData::setFlushHook(nullptr);
        report.failure = "the game did not launch";
        return report;
    }
    crashNote.seed = options_.seed;
    std::snprintf(crashNote.log, sizeof crashNote.log, "%s", options_.record.c_str());
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        std::signal(signal, onCrash);
    engine::Director* d = engine::Director::getInstance();
    const auto frames = static_cast<uint64_t>(options_.minutes * kFramesPerMinute);
    for (frame_ = 0; frame_ < frames; ++frame_) {
        crashNote.frame = frame_;
        if (killFrame_ != 0 && frame_ >= killFrame_) killNow();
        act(report);
        if (status) {
            status->frame = frame_;
            putText(status->page, page_);
            putText(status->phase, runningPhase());
        }
        const auto start = std::chrono::steady_clock::now();
        host.step();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        report.frameMillis.push_back(took.count());
        // Three frames are exactly 50 ms of wall-clock time.
        engine::Clock::advance(frame_ % 3 == 2 ? 16'668 : 16'666);
        if (const std::string name = runningPageName(); name != page_) {
            if (!page_.empty() && lastTap_.page == page_ && frame_ <= lastTap_.frame + kLeaveFrames)
                leaving_[page_].insert(lastTap_.at);
            page_ = name;
            pageSince_ = frame_;
            if (!name.empty()) ++report.visits[name];
        }
        if (const std::string dialog = slotDialogName(); dialog != dialog_) {
            dialog_ = dialog;
            if (!dialog.empty()) ++report.visits[dialog];
        }
        report.failure = checkInvariants(report);
        // The game ends itself only on a misuse of its library, which it has shown.
        if (report.failure.empty() && d->isEnded()) {
            const auto& shown = engine::MessageBox::shown();
            report.failure = "the game ended itself" +
                             (shown.empty() ? std::string() : ": " + shown.back().text);
        }
        if (!report.failure.empty()) break;
    }
    report.frames = frame_ + (report.failure.empty() ? 0 : 1);
    report.page = page_.empty() ? "a transition" : page_;
    PageData::setFlushHook(nullptr);
    g_running = nullptr;
    status_ = nullptr;
    log.stop();
    return report;
}

}  // namespace monkey
