// morvane: the in-house library's utilities in one include.
//
//   morvane_random.h  the generator (zq_rand, zq_srand_now, ...), zq_now and ZQ_DATETIME
//   morvane_data.h    base64 and its scrambled form, data blocks in the settings store, files
//                     and writable paths
//   morvane_text.h    UTF-8, wide, GBK and URL conversions, replace and split
//   morvane_log.h     the debug log, message boxes, assertion counters, the version check
//   ZqHookClass.h     exit hooks (zq_atexit)
//   morvane_iap.h     the purchase service and its delegate, ZqIAPDelegate
//   ZqMenu.h          the button (menu_new_selector)
//   ZqScrollLayer.h   the paged scroll layer and its delegate
//   ZqScrollView.h    the scroll view
//   ZqScene.h, morvane_scene.h  named page scenes, the scene stack and its operations
//   ZqTransitionSlideInL/R/T/B.h  the page slides with a seam
#pragma once

#include "ZqHookClass.h"
#include "ZqMenu.h"
#include "ZqScene.h"
#include "ZqScrollLayer.h"
#include "ZqScrollView.h"
#include "ZqTransitionSlideInB.h"
#include "ZqTransitionSlideInL.h"
#include "ZqTransitionSlideInR.h"
#include "ZqTransitionSlideInT.h"
#include "morvane_data.h"
#include "morvane_iap.h"
#include "morvane_log.h"
#include "morvane_random.h"
#include "morvane_scene.h"
#include "morvane_text.h"
