// Where "back" leads: the record's codes and the pages behind them.
#include "PageRoutes.h"

#include "PageGame.h"
#include "PageMain.h"
#include "PageScene.h"
#include "PageShop.h"
#include "PageShow.h"
#include "morvane_scene.h"

namespace {

// By code: the item shop's and coin store's, and the mini-game page's.
constexpr BackTo kOverlay[] = {BackTo::None, BackTo::Main, BackTo::Shop, BackTo::Slot,
                               BackTo::Select};
constexpr BackTo kMiniGame[] = {BackTo::None, BackTo::Select, BackTo::Slot};

// The index in the list is the code, so entries may only be appended: a reordering would change
// what stored records mean. A destination the list lacks gives 0, as None does;
// miniGameCode(BackTo::Shop), for instance, is 0.
template <size_t N>
int codeIn(const BackTo (&codes)[N], BackTo to) {
    for (size_t i = 0; i < N; ++i) {
        if (codes[i] == to) return static_cast<int>(i);
    }
    return 0;
}

template <size_t N>
BackTo backToIn(const BackTo (&codes)[N], int code) {
    // The code comes out of the stored record, so it is checked against both ends before it
    // indexes the list. Of the five overlay entries, 4 gives Select, while 5 and -1 give None.
    return code >= 0 && static_cast<size_t>(code) < N ? codes[code] : BackTo::None;
}

}  // namespace

int overlayCode(BackTo to) {
    return codeIn(kOverlay, to);
}

BackTo overlayBackTo(int code) {
    return backToIn(kOverlay, code);
}

int miniGameCode(BackTo to) {
    return codeIn(kMiniGame, to);
}

BackTo miniGameBackTo(int code) {
    return backToIn(kMiniGame, code);
}

// Hands back the function itself without calling it, so choosing a way back builds no page.
PageClone backPage(BackTo to) {
    switch (to) {
        case BackTo::Main:
            return &PageMain::zq_clone;
        case BackTo::Shop:
            return &PageShop::zq_clone;
        case BackTo::Slot:
            return &PageShow::zq_clone;
        case BackTo::Select:
            return &PageGame::zq_clone;
        case BackTo::None:
            break;
    }
    return nullptr;
}

void regBackNormal(engine::Layer* layer, PageClone clone, const char* fromName) {
    if (clone) zq_reg_back_to_scene(layer, clone, SLIDE_NORMAL, fromName);
}

void replacePageNormal(PageClone clone) {
    if (clone) zq_replace_scene_from_normal(buildPageScene(clone));
}
