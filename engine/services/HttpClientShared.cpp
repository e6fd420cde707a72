// What the desktop's curl client and the browser's fetch client share: the process client and
// the way an answer reaches its callback.
#include "engine/services/HttpClient.h"

namespace engine {

HttpClient& HttpClient::instance() {
    // The queue is reached first so that it outlives the client at exit.
    TaskQueue& answers = TaskQueue::mainThread();
    static HttpClient client(answers);
    return client;
}

void HttpClient::answer(Callback callback, HttpResponse response) {
    if (!callback) return;
    answers_.post(
        [callback = std::move(callback), response = std::move(response)] { callback(response); });
}

HttpResponse HttpClient::failure(std::string error) {
    HttpResponse response;
    response.error = std::move(error);
    return response;
}

}  // namespace engine
