// The base of the pages.
#include "Page.h"

#include "morvane_scene.h"

void Page::keyBackClicked() {
    zq_try_pop_scene(this);
}
