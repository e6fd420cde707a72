// The HTTP client: a libcurl multi handle driven by one worker thread.
//
// The worker sleeps on the condition variable while nothing is in flight, and in
// curl_multi_poll() otherwise; post() and shutdown() wake both, so a new request starts and a
// shutdown aborts at once instead of after curl's next time-out.
#include "engine/services/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>

#include "engine/services/Log.h"
#include "engine/services/SessionLog.h"

namespace engine {

namespace {

constexpr std::string_view kTag = "HttpClient";

}  // namespace

// One request on the multi handle. The easy handle points into the request's body and the
// error buffer, so a transfer does not move while curl has it.
struct HttpClient::Transfer {
    Transfer(Job j, CURLM* m, CURL* e) : job(std::move(j)), multi(m), easy(e) {}
    ~Transfer() {
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    Job job;
    CURLM* multi;
    CURL* easy;
    HttpResponse response;
    char errorText[CURL_ERROR_SIZE] = {};
    size_t headerBytes = 0;
    // Set when the server sent more than the client keeps: the error of the answer.
    const char* overflow = nullptr;
};

HttpClient::HttpClient(TaskQueue& answers) : answers_(answers) {
    // curl_global_init is not thread-safe; do it once, before any worker exists.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    worker_ = std::thread([this] { run(); });
}

HttpClient::~HttpClient() {
    shutdown();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpClient::post(HttpRequest request, Callback callback) {
    std::optional<Callback> delivery =
        SessionLog::instance().request(request.url, std::move(callback));
    if (!delivery) return;  // a replayed session: the log has the answer
    callback = std::move(*delivery);
    {
        std::lock_guard lock(mutex_);
        if (!stopping_) {
            jobs_.push_back({std::move(request), std::move(callback)});
            wake_.notify_one();
            curl_multi_wakeup(static_cast<CURLM*>(multi_));
            return;
        }
    }
    logWrite(LogPriority::Warn, kTag, "request to " + request.url + " after shutdown");
    answer(std::move(callback), failure("client shut down"));
}

void HttpClient::shutdown() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
    }
    wake_.notify_one();
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    if (worker_.joinable()) worker_.join();
}

void HttpClient::cancelAll() {
    std::unique_lock lock(mutex_);
    if (stopping_) return;  // shutdown has answered everything already
    cancelling_ = true;
    wake_.notify_one();
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    cancelled_.wait(lock, [this] { return !cancelling_; });
}

void HttpClient::run() {
    auto* multi = static_cast<CURLM*>(multi_);
    std::vector<std::unique_ptr<Transfer>> active;
    for (;;) {
        std::vector<Job> ready;
        {
            std::unique_lock lock(mutex_);
            // With nothing in flight curl has nothing to wait on.
            if (active.empty()) {
                wake_.wait(lock, [this] { return stopping_ || cancelling_ || !jobs_.empty(); });
            }
            if (stopping_) break;
            if (cancelling_) {
                lock.unlock();
                cancel(active);
                lock.lock();
                cancelling_ = false;
                cancelled_.notify_all();
                continue;
            }
            while (active.size() + ready.size() < kMaxTransfers && !jobs_.empty()) {
                ready.push_back(std::move(jobs_.front()));
                jobs_.pop_front();
            }
        }
        for (Job& job : ready) start(std::move(job), active);

        int running = 0;
        if (const CURLMcode code = curl_multi_perform(multi, &running); code != CURLM_OK) {
            // The multi handle is unusable: nothing in flight can finish any more.
            for (auto& t : active) {
                std::snprintf(t->errorText, sizeof t->errorText, "%s", curl_multi_strerror(code));
                finish(*t, CURLE_FAILED_INIT);
            }
            active.clear();
        }
        const size_t before = active.size();
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            // The message dies with its handle: read it first.
            CURL* easy = message->easy_handle;
            const CURLcode result = message->data.result;
            auto it = std::find_if(active.begin(), active.end(),
                                   [easy](const auto& t) { return t->easy == easy; });
            if (it == active.end()) continue;
            finish(**it, result);
            active.erase(it);
        }
        // Wakes on socket activity, on curl's own timers or on curl_multi_wakeup(). A slot that
        // just came free goes to a waiting request first, without waiting on the others.
        if (!active.empty() && active.size() == before) {
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }
    cancel(active);
    std::lock_guard lock(mutex_);
    cancelling_ = false;
    cancelled_.notify_all();
}

void HttpClient::cancel(std::vector<std::unique_ptr<Transfer>>& active) {
    // Cancelled answers are not logged: without a host's shutdown this runs during static
    // destruction, when the log may be gone.
    for (auto& t : active) answer(std::move(t->job.callback), failure("cancelled"));
    active.clear();
    std::deque<Job> unsent;
    {
        std::lock_guard lock(mutex_);
        unsent.swap(jobs_);
    }
    for (auto& job : unsent) answer(std::move(job.callback), failure("cancelled"));
}

void HttpClient::start(Job job, std::vector<std::unique_ptr<Transfer>>& active) {
    CURL* easy = curl_easy_init();
    if (!easy) {
        logWrite(LogPriority::Warn, kTag, "POST " + job.request.url + ": cannot create a transfer");
        answer(std::move(job.callback), failure("cannot create a transfer"));
        return;
    }
    auto* multi = static_cast<CURLM*>(multi_);
    auto transfer = std::make_unique<Transfer>(std::move(job), multi, easy);
    const HttpRequest& request = transfer->job.request;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(request.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    // Signals cannot be used for time-outs from a thread other than the main one.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_write_callback append = [](char* data, size_t size, size_t count, void* user) -> size_t {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        // The body never exceeds the cap, so the subtraction cannot wrap.
        if (n > t->job.request.maxBodyBytes - t->response.body.size()) {
            t->overflow = "body too large";
            return 0;  // curl aborts the transfer
        }
        t->response.body.append(data, n);
        return n;
    };
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, append);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    // curl keeps every header line it gets; a server that never ends its headers must not
    // fill the memory before the time-out.
    curl_write_callback countHeader = [](char*, size_t size, size_t count, void* user) -> size_t {
        auto* t = static_cast<Transfer*>(user);
        t->headerBytes += size * count;
        if (t->headerBytes <= kMaxHeaderBytes) return size * count;
        t->overflow = "headers too large";
        return 0;
    };
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, countHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
        logWrite(LogPriority::Warn, kTag, "POST " + request.url + ": cannot start the transfer");
        answer(std::move(transfer->job.callback), failure("cannot start the transfer"));
        return;
    }
    active.push_back(std::move(transfer));
}

void HttpClient::finish(Transfer& t, int result) {
    HttpResponse response;
    if (t.overflow) {
        response = failure(t.overflow);
    } else if (result != CURLE_OK) {
        response =
            failure(*t.errorText ? t.errorText : curl_easy_strerror(static_cast<CURLcode>(result)));
    } else {
        response = std::move(t.response);
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &response.code);
    }
    bool stopping = false;
    {
        std::lock_guard lock(mutex_);
        stopping = stopping_;
    }
    // Once stopping, this may be static destruction, when the log may be gone. Information
    // only: the caller has the error and knows whether it is a problem.
    if (!response.error.empty() && !stopping) {
        logWrite(LogPriority::Info, kTag, "POST " + t.job.request.url + ": " + response.error);
    }
    answer(std::move(t.job.callback), std::move(response));
}

}  // namespace engine
