// PageDialog: the one modal dialog of a page: the item shop's and the select page's unlock
// dialogs, the slot page's jackpot, new-lines and reward dialogs, and the mini-game page's intro
// and results.
//
//     PageDialog dialog{this, PageDialog::Look{140, 20, 0.35f}, [this](bool on) { ... }};
//     if (engine::Layer* d = dialog.open(PageDialog::Pop::Grow)) d->addChild(frame);
//     ...
//     dialog.close([this] { openTheNextOne(); });
//
// Open: a black layer of the look's opacity over the page, a dialog layer in it (full screen,
// scaling round the centre) that pops in, and the page's controls off (the call-back given at
// construction, with false). The caller fills the layer.
//
// Close: the dialog's own buttons go off at once, so a second tap on them closes nothing twice;
// the layer shrinks to 0 in the look's closeSeconds (0: at once); then the dialog is removed,
// the `closed` call-back runs, and the controls come back (true) unless `closed` opened another
// dialog, which keeps them until it closes in turn.
//
// One dialog at a time: open() refuses while one is open or closing. The controls stay off
// until the dialog is gone for that reason: live during the shrink, they could open a second
// dialog that this close would then take down.
//
// The object belongs to the page (a member); its nodes are the page's children, so it needs no
// clean-up of its own. Main thread only, as all of the pages.
#pragma once

#include <functional>

#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"

class PageDialog {
public:
    // How the dialog comes in. Bounce: from full size to 1.2 in 0.05 s, back to 1.0, 1.05 and
    // 1.0 in 0.1 s each. Grow: from 0 to 1.0 in 0.2 s, 1.1 in 0.05 s, 1.0 in 0.01 s.
    enum class Pop { Bounce, Grow };

    // What a page's dialogs look like: the dimming layer's opacity (0 dims nothing), its
    // z-order on the page, and the length of the closing shrink.
    struct Look {
        unsigned char dim;
        int z;
        float closeSeconds;
    };

    using Controls = std::function<void(bool on)>;

    // `page` holds the dialogs; `controls` turns the page's own buttons off and on.
    PageDialog(engine::Node* page, Look look, Controls controls);

    // Opens a dialog and returns its layer to fill, or null (nothing changed) while one is open
    // or closing.
    engine::Layer* open(Pop pop);
    // Closes the open dialog, as described at the top. False, doing nothing, when none is open
    // or it is closing already.
    bool close(std::function<void()> closed = {});

    // The dialog's layer and its dimming layer from open() until it is removed, else null.
    engine::Layer* layer() const { return layer_; }
    engine::LayerColor* dim() const { return dim_; }
    bool isClosing() const { return closing_; }

private:
    // The end of a close: removal, `closed`, then the controls unless a new dialog is up.
    void finish(const std::function<void()>& closed);

    engine::Node* page_;
    Look look_;
    Controls controls_;
    engine::LayerColor* dim_ = nullptr;
    engine::Layer* layer_ = nullptr;
    bool closing_ = false;
};
