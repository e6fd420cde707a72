// Page: the base of the eight pages, and the life of a page, which every one of them follows.
//
// Build. A page change first builds the next page (buildPageScene in PageScene.h: the
// library's one-time set-up, the version check, then the page's __scene1()). __scene1() is
// makePageScene<P>(name): a new P in a scene named after it, then P::init(), which builds the
// whole page. A change init() makes to the record is saved there, at once.
// Enter. The scene stack hands the scene to the director (replace or push, with a slide or
// none). onEnter() runs as it comes on stage; the page's schedules and actions run from then.
// Leave. A handler that leaves saves the record first, then builds the next page and hands it
// to the scene stack. The change takes effect at the next frame: a handler whose second tap
// before then would count turns the page's buttons off. onExit() runs once the page has left
// the stage.
// Save. PageData::save() right after every change, in the handler that made it and before any
// page change. Nothing is saved on the way to the background or at exit.
// Destroy. The scene is released after the next page is on; the page's nodes, schedules and
// actions go with it. A destructor never writes the record: at shutdown the record is gone
// before the last page, and a change made then would be saved by nobody.
//
// No page takes the back key: the factory switches its delivery off. keyBackClicked(), the
// scene stack's pop, is the one handler all pages would run if it were delivered.
#pragma once

#include "engine/scene/Layer.h"

class Page : public engine::Layer {
public:
    // Pops the scene stack back to the page registered for this one (never delivered).
    void keyBackClicked() override;

protected:
    Page() = default;
    ~Page() override = default;
};
