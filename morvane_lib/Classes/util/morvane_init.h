// The library's one-time initialisation, run before the first page scene is built.
#pragma once

// The first call sets the ads up, the engine for the library's pages (statistics display off,
// 16-bit RGBA 4-4-4-4 textures from images, the default content rect), and sends the request
// to the configuration server; every later call, including one made while the first is
// running, does nothing.
void zq_init();
