// PageRoutes: where "back" leads, and the page changes without a slide that the item shop and
// the coin store make.
//
// The record keeps the way back in returnPage (and, while the store is over the shop, the
// shop's own in shopReturnPage) as codes whose meaning depends on the page that reads them:
// the item shop and the coin store count 1 main page, 2 item shop, 3 slot page, 4 select page;
// the mini-game page counts 1 select page, 2 slot page. The codes are part of the stored record,
// so they stay; the pages name the destination (BackTo) and convert at the record, with the
// converter of the page that reads it:
//
//     d->returnPage = overlayCode(BackTo::Slot);          // the shop or store leads back here
//     replacePageNormal(backPage(overlayBackTo(d->returnPage)));
//
// A code outside its page's list is BackTo::None, for which backPage() has no page.
#pragma once

#include "ZqScene.h"
#include "engine/scene/Layer.h"

enum class BackTo { None, Main, Shop, Slot, Select };

// The codes of the item shop and the coin store (returnPage, shopReturnPage).
int overlayCode(BackTo to);
BackTo overlayBackTo(int code);
// The codes of the mini-game page (returnPage while a mini-game runs).
int miniGameCode(BackTo to);
BackTo miniGameBackTo(int code);

using PageClone = ZqScene* (*)();
// The one routing function: the clone of the page a way back leads to; null for None.
PageClone backPage(BackTo to);

// Registers clone (entered without a slide) as the back target of layer's page when the page
// being left is fromName, or any page for a null fromName; a null clone registers nothing.
void regBackNormal(engine::Layer* layer, PageClone clone, const char* fromName);

// Builds the page of clone and makes it replace the running page without a slide; does nothing
// for a null clone.
void replacePageNormal(PageClone clone);
