// PageBegin: the title page, the first scene of every launch.
//
// The logo flies in from the left edge of the positioning rectangle while it grows (0.5 s),
// the emblem pops and starts its nine turns (done at 1.0 s), four pieces pop one after another
// 0.2 s apart (the last done at 2.5 s), and then the main page moves in from the top over
// 0.5 s. The page takes no input; the animation always runs to its end.
#pragma once

#include "Page.h"
#include "ZqScene.h"
#include "engine/scene/Layer.h"

class PageBegin : public Page {
public:
    static ZqScene* __scene1();
    static ZqScene* zq_clone() { return __scene1(); }

    bool init() override;

    // The end of the logo's fly-in: the spinning emblem.
    void dodo1();
    // The end of the emblem's pop: the four popping pieces.
    void dodo2();
    // The end of the last piece's pop: the main page.
    void dodo3();

private:
    template <class P>
    friend ZqScene* makePageScene(const char* name);
    PageBegin() = default;
};
