// The game's configuration call-back: what the library's platform services need of the game
// (the share title and store link, the ad network's identifiers).
#pragma once

// Registers the share title "Tarvolo" with the store link, and the ad network's id and
// signature of each platform, all from the build's configuration values.
void zq_callback();
// call_zq_callback() (morvane_platform.h) runs zq_callback() the first time only.
