// The generated media of the game: bitmap fonts and the label TTF, particle descriptions with
// their textures, and the synthesised sounds. Each writer draws or synthesises everything in
// code, writes its files under resourceDir (creating folders as needed) and returns the names it
// wrote, relative to resourceDir, in a fixed order. Output is byte-for-byte the same on every
// run. A writer that cannot produce a file (a missing system font, an unwritable folder) logs
// the reason to stderr and leaves that name out of its result.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace artgen {

// "font/Dfpopw5-32.fnt" and "font/Dfpopw5-64.fnt" with their pages, the TTF that text labels
// load ("fonts/Arial.ttf") and a review picture of both bitmap fonts ("review/fonts.png").
std::vector<std::string> writeFonts(const std::filesystem::path& resourceDir);

// "lizi/jiangchi.plist" (coin burst), "lizi/daoju.plist" (item sparkle) and
// "lizi/cityLight.plist" (city light), each with its texture next to it.
std::vector<std::string> writeParticles(const std::filesystem::path& resourceDir);

// Every sound under "music/", as 16-bit mono PCM WAV.
std::vector<std::string> writeSounds(const std::filesystem::path& resourceDir);

}  // namespace artgen
