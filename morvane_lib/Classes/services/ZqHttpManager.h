// ZqHttpManager: the receiver of the configuration request's answers.
//
// It holds no data. Each configuration request creates two: one is the target of the reply
// (onManagerPostDone, which applies it), the other receives the HTTP client's answer
// (onHttpPostDone, which turns it into the reply map and calls the request's target). The
// stop switch schedules onManagerPostDoneHalt, which ends the program. See morvane_server.h.
#pragma once

#include "engine/base/Ref.h"
#include "morvane_server.h"

namespace engine {
struct HttpResponse;
}

class ZqHttpManager : public engine::Ref {
public:
    static ZqHttpManager* create();

    // The HTTP client's answer to the request of `record`: builds the reply map (the body of a
    // 2xx answer, then "__time__" and "__httpcode__") and hands it to the record's target.
    void onHttpPostDone(const engine::HttpResponse& response, ZQ_HTTP_REQUEST& record);
    // The configuration reply: the stop switch, the ad settings (stored), the promotion list.
    void onManagerPostDone(void* userData, const ZQ_HTTP_MAP& reply);
    // Ends the Director, and so the program.
    void onManagerPostDoneHalt(float dt);

private:
    ZqHttpManager() = default;
};
