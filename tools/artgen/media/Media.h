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

// "font/Dfpopw5-32.fnt" and "font/Dfpopw5-64.fnt" with their pages and the TTF that text labels
// load ("fonts/Arial.ttf"). With a review folder, a picture of both bitmap fonts in the labels'
// colours goes there as fonts.png (not a resource, so not in the result).
std::vector<std::string> writeFonts(const std::filesystem::path& resourceDir,
                                    const std::filesystem::path& reviewDir = {});

// "lizi/jiangchi.plist" (coin burst), "lizi/daoju.plist" (item sparkle) and
// "lizi/cityLight.plist" (city light), each with its texture next to it. With a review folder,
// a picture of each effect half-way through goes there as particles.png.
std::vector<std::string> writeParticles(const std::filesystem::path& resourceDir,
                                        const std::filesystem::path& reviewDir = {});

// Every sound under "music/", as 16-bit mono PCM WAV.
std::vector<std::string> writeSounds(const std::filesystem::path& resourceDir);

}  // namespace artgen
