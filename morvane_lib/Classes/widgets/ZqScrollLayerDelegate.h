// ZqScrollLayerDelegate: what a paged scroll layer tells its owner (the help page).
#pragma once

class ZqScrollLayer;

class ZqScrollLayerDelegate {
public:
    virtual ~ZqScrollLayerDelegate() = default;
    // A swipe was recognised (the finger travelled the minimum slide length).
    virtual void scrollLayerScrollingStarted(ZqScrollLayer* sender) = 0;
    // The layer came to rest on `page` after a page move.
    virtual void scrollLayerScrolledToPageNumber(ZqScrollLayer* sender, unsigned page) = 0;
};
