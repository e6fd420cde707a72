// The library's one-time initialisation, run before the first page scene is built.
#pragma once

// The first call sets the ads up, the engine for the library's pages (statistics display off,
// 16-bit RGBA 4-4-4-4 textures from images, the default content rect), and sends the request
// to the configuration server; every later call, including one made while the first is
// running, does nothing until the engine shuts down. An engine run anew in the same process
// (as tests do) is initialised anew, so that each run sends its own request as a fresh
// process would, and a session recorded in it replays in one.
void zq_init();
