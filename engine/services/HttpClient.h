// HttpClient: HTTP POST requests run on one worker thread, answers delivered on the main thread.
//
// post() queues a request and returns at once. The worker runs up to kMaxTransfers requests at
// the same time with libcurl's multi interface, so a server that never answers delays nothing
// but its own request; more wait in order. Each answer (response code, body, or the transport
// error) is posted to a TaskQueue, the main-thread queue by default, which the Director drains
// at the start of a frame, so callbacks run between frames like everything else.
//
// A server cannot hold the client or its memory: the time-out bounds the whole exchange, the
// body included, so a server that trickles bytes times out like a silent one; a body longer
// than the request's maxBodyBytes is not kept, and the answer is the error "body too large";
// headers past kMaxHeaderBytes in all end the exchange with "headers too large".
//
// Every request gets exactly one answer: a request still queued or in flight when the client
// shuts down is answered with the error "cancelled", and shutdown() does not wait for a slow
// server (the transfers in flight are aborted at once). Posting after shutdown answers "client
// shut down". cancelAll() answers everything the same way but keeps the client: a host calls it
// when it closes and then drains the answer queue, so that cancelled answers run and release
// whatever their callbacks hold, while a later host of the same process (tests open many) can
// still send. The process client shuts down for good at static destruction.
// In a recorded or replayed session the SessionLog decides when an answer arrives; a replay
// sends nothing and answers from the log.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/TaskQueue.h"

namespace engine {

struct HttpRequest {
    std::string url;
    // Sent as the request body, content type application/x-www-form-urlencoded; the caller
    // encodes it ("a=1&b=x%20y").
    std::string body;
    std::chrono::milliseconds connectTimeout{10000};
    // Limit on the whole exchange, so a server that stops answering cannot hold the queue.
    std::chrono::milliseconds timeout{60000};
    // The longest body kept; a longer one is the error "body too large".
    size_t maxBodyBytes = 1 << 20;
};

struct HttpResponse {
    // The HTTP status, 0 when no answer came (refused, timed out, cancelled).
    long code = 0;
    std::string body;
    // Empty when the exchange completed (whatever the status); otherwise what went wrong.
    std::string error;

    bool ok() const { return error.empty() && code >= 200 && code < 300; }
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    // Enough for the game's few requests; past it a flood of requests waits instead of opening
    // a socket each.
    static constexpr size_t kMaxTransfers = 8;
    // Far more than any real reply's headers.
    static constexpr size_t kMaxHeaderBytes = 64 << 10;

    // The process client, answering on TaskQueue::mainThread().
    static HttpClient& instance();

    explicit HttpClient(TaskQueue& answers);
    ~HttpClient();  // shuts down
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Any thread. The callback runs on the answer queue's thread, once.
    void post(HttpRequest request, Callback callback);

    // Stops the worker: aborts the transfer in flight, answers everything unsent with
    // "cancelled", and joins. Idempotent; the destructor calls it.
    void shutdown();
    // Aborts every transfer in flight and answers it and everything queued with "cancelled";
    // the answers are posted when it returns. The client stays usable. Any thread.
    void cancelAll();

private:
    struct Job {
        HttpRequest request;
        Callback callback;
    };

    struct Transfer;

    void run();
    // Adds the job to the multi handle, or answers it at once when curl cannot start it.
    void start(Job job, std::vector<std::unique_ptr<Transfer>>& active);
    void finish(Transfer& transfer, int result);
    // Answers every transfer in flight and every queued job with "cancelled".
    void cancel(std::vector<std::unique_ptr<Transfer>>& active);
    // Posts the answer to the answer queue; a null callback is answered with nothing.
    void answer(Callback callback, HttpResponse response);
    // The answer of a request that got no reply: no status, no body, what went wrong.
    static HttpResponse failure(std::string error);

    TaskQueue& answers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable cancelled_;  // cancelAll() waits on it for the worker
    std::deque<Job> jobs_;
    bool stopping_ = false;
    bool cancelling_ = false;
    void* multi_ = nullptr;  // the CURLM handle; opaque here so callers need no curl header
    std::thread worker_;
};

}  // namespace engine
