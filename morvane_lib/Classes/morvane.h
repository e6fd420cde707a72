// morvane: the in-house library's utilities in one include.
//
//   morvane_random.h  the generator (zq_rand, zq_srand_now, ...), zq_now and ZQ_DATETIME
//   morvane_data.h    base64 and its scrambled form, data blocks in the settings store, files
//                     and writable paths
//   morvane_text.h    UTF-8, wide, GBK and URL conversions, replace and split
//   morvane_log.h     the debug log, message boxes, assertion counters, the version check
//   ZqHookClass.h     exit hooks (zq_atexit)
//   morvane_iap.h     the purchase service and its delegate, ZqIAPDelegate
//   morvane_init.h    the one-time initialisation, zq_init
//   morvane_server.h  the configuration server: request, reply, ad settings, promotion list
//   morvane_ad.h      the ad point, the rate prompt, the promotion point
//   morvane_share.h   screen capture and sharing
//   morvane_layout.h  design resolution, content and pos rects, the zq_pos families
//   morvane_plist.h   sheet loading and registration, zq_point_of, zq_size_of, zq_a_to_b
//   ZqPositionsOfPlist.h  the "png1" frames and design positions of loaded sheets
//   morvane_cache.h   resource file and particle caches (ZqParticleQuad.h)
//   morvane_action.h  ZqCallFunc, zq_scheduleOnce, zq_repeat_scale_button, the reuse check
//   ZqSprite.h        the multi-state sprite (MyZqSpriteLayerForNameBG.h: its review overlay)
//   ZqLayerRect.h, ZqScissorStack.h  clipping, s_set_clip_rect_full
//   ZqMenu.h          the button (menu_new_selector)
//   ZqScrollLayer.h   the paged scroll layer and its delegate
//   ZqScrollView.h    the scroll view
//   ZqScene.h, morvane_scene.h  named page scenes, the scene stack and its operations
//   ZqTransitionSlideInL/R/T/B.h  the page slides with a seam (ZqTransitionSlideIn.h)
#pragma once

#include "MyZqSpriteLayerForNameBG.h"
#include "ZqHookClass.h"
#include "ZqLayerRect.h"
#include "ZqMenu.h"
#include "ZqParticleQuad.h"
#include "ZqPositionsOfPlist.h"
#include "ZqScene.h"
#include "ZqScissorStack.h"
#include "ZqScrollLayer.h"
#include "ZqScrollView.h"
#include "ZqSprite.h"
#include "ZqTransitionSlideInB.h"
#include "ZqTransitionSlideInL.h"
#include "ZqTransitionSlideInR.h"
#include "ZqTransitionSlideInT.h"
#include "morvane_action.h"
#include "morvane_ad.h"
#include "morvane_cache.h"
#include "morvane_data.h"
#include "morvane_iap.h"
#include "morvane_init.h"
#include "morvane_layout.h"
#include "morvane_log.h"
#include "morvane_plist.h"
#include "morvane_random.h"
#include "morvane_scene.h"
#include "morvane_server.h"
#include "morvane_share.h"
#include "morvane_text.h"
