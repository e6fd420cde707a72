// The HTTP client: a libcurl multi handle driven by one worker thread.
//
// The multi interface is used even though one transfer runs at a time, because
// curl_multi_wakeup() lets shutdown() interrupt a transfer that is waiting on a slow server
// instead of waiting for its time-out.
#include "engine/services/HttpClient.h"

#include <curl/curl.h>

#include <mutex>

#include "engine/services/Log.h"

namespace engine {

namespace {

constexpr std::string_view kTag = "HttpClient";

size_t appendBody(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

HttpResponse failure(std::string error) {
    HttpResponse response;
    response.error = std::move(error);
    return response;
}

}  // namespace

HttpClient& HttpClient::instance() {
    // The queue is reached first so that it outlives the client at exit.
    TaskQueue& answers = TaskQueue::mainThread();
    static HttpClient client(answers);
    return client;
}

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
    {
        std::lock_guard lock(mutex_);
        if (!stopping_) {
            jobs_.push_back({std::move(request), std::move(callback)});
            wake_.notify_one();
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

void HttpClient::answer(Callback callback, HttpResponse response) {
    if (!callback) return;
    answers_.post(
        [callback = std::move(callback), response = std::move(response)] { callback(response); });
}

void HttpClient::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) break;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        HttpResponse response = perform(job.request);
        if (!response.error.empty()) {
            logWrite(LogPriority::Warn, kTag, "POST " + job.request.url + ": " + response.error);
        }
        answer(std::move(job.callback), std::move(response));
    }
    std::deque<Job> unsent;
    {
        std::lock_guard lock(mutex_);
        unsent.swap(jobs_);
    }
    for (auto& job : unsent) answer(std::move(job.callback), failure("cancelled"));
}

HttpResponse HttpClient::perform(const HttpRequest& request) {
    CURL* easy = curl_easy_init();
    if (!easy) return failure("cannot create a transfer");
    HttpResponse response;
    char errorText[CURL_ERROR_SIZE] = {};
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
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &response.body);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);

    auto* multi = static_cast<CURLM*>(multi_);
    curl_multi_add_handle(multi, easy);
    CURLcode result = CURLE_OK;
    bool cancelled = false;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0) {
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg == CURLMSG_DONE) result = message->data.result;
            }
            break;
        }
        {
            std::lock_guard lock(mutex_);
            if (stopping_) {
                cancelled = true;
                break;
            }
        }
        // Wakes on socket activity, on curl's own timers or on curl_multi_wakeup().
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    if (!cancelled && result == CURLE_OK) {
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.code);
    }
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    if (cancelled) return failure("cancelled");
    if (result != CURLE_OK) return failure(*errorText ? errorText : curl_easy_strerror(result));
    return response;
}

}  // namespace engine
