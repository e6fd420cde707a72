// The library's one-time initialisation.
#include "morvane_init.h"

#include "ZqHookClass.h"
#include "engine/director/Director.h"
#include "engine/render/Texture2D.h"
#include "morvane_ad.h"
#include "morvane_layout.h"
#include "morvane_server.h"

namespace {

bool g_done = false;

}  // namespace

void zq_init() {
    // Marked first: the layout defaults read the view size, whose accessor runs zq_init again.
    if (g_done) return;
    g_done = true;
    zq_atexit([](void*) { g_done = false; }, nullptr);
    __zq_init_ad();
    engine::Director::getInstance()->setDisplayStats(false);
    engine::Texture2D::setDefaultPixelFormat(engine::PixelFormat::RGBA4444);
    zq_content_size_pos_init();
    zq_manager_send();
}
