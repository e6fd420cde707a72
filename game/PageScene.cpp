// The scene-building sequence of every page change.
#include "PageScene.h"

#include "morvane_init.h"
#include "morvane_log.h"

ZqScene* buildPageScene(ZqScene* (*scene1)()) {
    zq_init();
    g_last_scene_created_file = nullptr;
    g_last_scene_created_fileline = 0;
    zq_show_version(2, 125);
    return scene1();
}
