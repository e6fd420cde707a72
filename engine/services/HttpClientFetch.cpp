// The HTTP client in the browser: each request is a fetch of the page (emscripten's Fetch API),
// on the main thread, so the worker thread and the multi handle of the desktop client have no
// part here. The answers, limits and cancellation are those HttpClient.h describes; a status
// outside 2xx is an answer like any other, as on the desktop. What the page cannot tell apart
// (a refused connection, a blocked cross-origin reply, a time-out) is one transport error.
#include <emscripten/fetch.h>

#include <cstring>
#include <map>
#include <memory>
#include <optional>

#include "engine/services/HttpClient.h"
#include "engine/services/Log.h"
#include "engine/services/SessionLog.h"

namespace engine {

namespace {

constexpr std::string_view kTag = "HttpClient";

}  // namespace

// One fetch in flight; the fetch's user data points at it.
struct HttpClient::Transfer {
    HttpClient* client;
    Job job;
    emscripten_fetch_t* fetch = nullptr;
};

namespace {

// The transfers in flight, by fetch. A fetch closed by cancelAll() is no longer here, so a
// late callback of it answers nothing a second time. (A template, for the client's members
// to name their private transfer type.)
template <class T>
std::map<emscripten_fetch_t*, std::unique_ptr<T>>& inFlight() {
    static std::map<emscripten_fetch_t*, std::unique_ptr<T>> transfers;
    return transfers;
}

}  // namespace

HttpClient::HttpClient(TaskQueue& answers) : answers_(answers) {}

HttpClient::~HttpClient() {
    shutdown();
}

void HttpClient::post(HttpRequest request, Callback callback) {
    std::optional<Callback> delivery =
        SessionLog::instance().request(request.url, std::move(callback));
    if (!delivery) return;  // a replayed session: the log has the answer
    callback = std::move(*delivery);
    if (stopping_) {
        logWrite(LogPriority::Warn, kTag, "request to " + request.url + " after shutdown");
        answer(std::move(callback), failure("client shut down"));
        return;
    }
    jobs_.push_back({std::move(request), std::move(callback)});
    run();
}

// Starts queued jobs while fewer than kMaxTransfers are in flight.
void HttpClient::run() {
    std::vector<std::unique_ptr<Transfer>> unused;
    while (!jobs_.empty() && inFlight<Transfer>().size() < kMaxTransfers) {
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        start(std::move(job), unused);
    }
}

void HttpClient::start(Job job, std::vector<std::unique_ptr<Transfer>>&) {
    auto transfer = std::make_unique<Transfer>(Transfer{this, std::move(job)});
    static const char* const kHeaders[] = {"Content-Type", "application/x-www-form-urlencoded",
                                           nullptr};
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "POST");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.requestHeaders = kHeaders;
    attr.requestData = transfer->job.request.body.data();
    attr.requestDataSize = transfer->job.request.body.size();
    attr.timeoutMSecs = static_cast<unsigned>(transfer->job.request.timeout.count());
    attr.userData = transfer.get();
    const auto done = [](emscripten_fetch_t* fetch) {
        auto& transfers = inFlight<Transfer>();
        const auto it = transfers.find(fetch);
        if (it == transfers.end()) return;  // cancelled: answered already, closed already
        std::unique_ptr<Transfer> t = std::move(it->second);
        transfers.erase(it);
        t->client->finish(*t, fetch->status);
        emscripten_fetch_close(fetch);
        t->client->run();
    };
    attr.onsuccess = done;
    attr.onerror = done;
    Transfer* raw = transfer.get();
    // The fetch may not call back before it is known, so it is entered first.
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, transfer->job.request.url.c_str());
    raw->fetch = fetch;
    inFlight<Transfer>()[fetch] = std::move(transfer);
}

void HttpClient::finish(Transfer& t, int status) {
    HttpResponse response;
    emscripten_fetch_t* fetch = t.fetch;
    if (status == 0) {
        response = failure(*fetch->statusText ? fetch->statusText
                                              : "no answer (refused, blocked or timed out)");
    } else if (fetch->numBytes > t.job.request.maxBodyBytes) {
        response = failure("body too large");
    } else {
        response.code = status;
        response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    }
    if (!response.error.empty() && !stopping_) {
        logWrite(LogPriority::Warn, kTag, "POST " + t.job.request.url + ": " + response.error);
    }
    answer(std::move(t.job.callback), std::move(response));
}

void HttpClient::cancel(std::vector<std::unique_ptr<Transfer>>&) {
    auto transfers = std::move(inFlight<Transfer>());
    inFlight<Transfer>().clear();
    for (auto& [fetch, t] : transfers) {
        emscripten_fetch_close(fetch);
        answer(std::move(t->job.callback), failure("cancelled"));
    }
    std::deque<Job> queued = std::move(jobs_);
    jobs_.clear();
    for (Job& job : queued) answer(std::move(job.callback), failure("cancelled"));
}

void HttpClient::shutdown() {
    if (stopping_) return;
    stopping_ = true;
    std::vector<std::unique_ptr<Transfer>> unused;
    cancel(unused);
}

void HttpClient::cancelAll() {
    if (stopping_) return;  // shutdown has answered everything already
    std::vector<std::unique_ptr<Transfer>> unused;
    cancel(unused);
}

}  // namespace engine
