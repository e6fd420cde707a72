// artgen: writes every resource of the game into a folder.
//
//   artgen <resource folder> [--review <review folder>]
//
// Sheets are drawn in parallel, one sheet per job on a few threads; fonts, particle
// descriptions and sounds come from the media part when it is built in. Every name of the
// manifest must be written, and nothing else: a page layout that draws a frame the manifest
// lacks, or misses one it lists, stops the run with an error. With --review the page
// composites, each sheet's contact sheet (in contact/) and pictures of the fonts and the
// particle effects go to the review folder, which must lie outside the resource folder:
// everything in that one is installed with the game.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "Atlas.h"
#include "Fonts.h"
#include "Manifest.h"
#include "Pages.h"
#include "Review.h"

#ifdef ARTGEN_HAVE_MEDIA
#include "media/Media.h"
#endif

namespace fs = std::filesystem;
using namespace artgen;

namespace {

std::vector<std::function<Sheet()>> sheetJobs() {
    // The map images first: they are the largest, so the other jobs fill in around them.
    std::vector<std::function<Sheet()>> jobs;
    for (int i = 1; i <= 9; ++i) jobs.push_back([i] { return mapSheet(i); });
    for (auto* f : {slotSheet, lineSheet, titleSheet, mainSheet, shopSheet, selectSheet, helpSheet,
                    flyingSheet, chestSheet, jigsawSheet, wheelSheet, pokerSheet, quizSheet}) {
        jobs.push_back(f);
    }
    return jobs;
}

// Compares what was drawn with the manifest; returns the number of disagreements.
int checkAgainstManifest(const std::vector<SheetReport>& reports) {
    int errors = 0;
    std::map<std::string, const SheetReport*> byName;
    for (const auto& r : reports) byName[r.name] = &r;
    for (const SheetNames& m : manifestSheets()) {
        auto it = byName.find(m.sheet);
        if (it == byName.end()) {
            std::fprintf(stderr, "artgen: sheet %s was not drawn\n", m.sheet.c_str());
            ++errors;
            continue;
        }
        const std::set<std::string> want(m.frames.begin(), m.frames.end());
        for (const auto& f : want) {
            if (!it->second->pictures.count(f)) {
                std::fprintf(stderr, "artgen: %s lacks frame %s\n", m.sheet.c_str(), f.c_str());
                ++errors;
            }
        }
        for (const auto& [f, p] : it->second->pictures) {
            if (!want.count(f)) {
                std::fprintf(stderr, "artgen: %s draws %s, which the manifest does not list\n",
                             m.sheet.c_str(), f.c_str());
                ++errors;
            }
        }
        byName.erase(it);
    }
    for (const auto& [name, r] : byName) {
        std::fprintf(stderr, "artgen: sheet %s is not in the manifest\n", name.c_str());
        ++errors;
    }
    return errors;
}

int checkWritten(const std::string& kind, const std::vector<std::string>& wanted,
                 const std::vector<std::string>& written, const fs::path& dir) {
    int errors = 0;
    const std::set<std::string> got(written.begin(), written.end());
    for (const auto& name : wanted) {
        if (!got.count(name) || !fs::exists(dir / name)) {
            std::fprintf(stderr, "artgen: %s %s was not written\n", kind.c_str(), name.c_str());
            ++errors;
        }
    }
    return errors;
}

}  // namespace

int main(int argc, char** argv) {
    const bool review = argc == 4 && std::string(argv[2]) == "--review";
    if (argc != 2 && !review) {
        std::fprintf(stderr, "usage: artgen <resource folder> [--review <review folder>]\n");
        return 2;
    }
    const fs::path dir = argv[1];
    const fs::path reviewDir = review ? fs::path(argv[3]) : fs::path();
    // Earlier generators wrote their review pictures into the resource folder itself.
    for (const char* stale : {"contact", "review"}) {
        std::error_code ec;
        fs::remove_all(dir / stale, ec);
    }
    const auto start = std::chrono::steady_clock::now();

    const auto jobs = sheetJobs();
    std::vector<SheetReport> reports(jobs.size());
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    std::mutex logMutex;
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            Fonts fonts;
            for (size_t i = next++; i < jobs.size(); i = next++) {
                try {
                    reports[i] = writeSheet(jobs[i](), dir, fonts);
                } catch (const std::exception& e) {
                    std::lock_guard<std::mutex> lock(logMutex);
                    std::fprintf(stderr, "artgen: %s\n", e.what());
                    ++failures;
                }
            }
        });
    }
    for (auto& t : pool) t.join();
    int errors = failures + checkAgainstManifest(reports);
    {
        Fonts fonts;
        writeIcon(dir, fonts);
    }

#ifdef ARTGEN_HAVE_MEDIA
    try {
        errors += checkWritten("font", manifestFonts(), writeFonts(dir, reviewDir), dir);
        errors +=
            checkWritten("particle file", manifestParticles(), writeParticles(dir, reviewDir), dir);
        errors += checkWritten("sound", manifestSounds(), writeSounds(dir), dir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        ++errors;
    }
#else
    (void)checkWritten;
    std::fprintf(stderr, "artgen: built without the media part: no fonts, particles or sounds\n");
#endif

    const double sheetSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (review) {
        Catalogue catalogue;
        for (const auto& r : reports) {
            for (const auto& [name, p] : r.pictures) catalogue.emplace(name, p);
        }
        writeReviews(pageReviews(), catalogue, reviewDir);
        Fonts fonts;
        for (const auto& r : reports) writeContact(r, reviewDir / "contact", fonts);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    size_t bytes = 0;
    std::printf("artgen: %zu sheets on %u threads\n", reports.size(), threads);
    for (const auto& r : reports) {
        const size_t b = size_t(r.width) * r.height * 2;
        bytes += b;
        std::printf("  %-22s %4d x %-4d %3zu frames  %6.2f MB in RGBA4444  %5.2f s\n",
                    r.name.c_str(), r.width, r.height, r.frames, b / 1048576.0, r.seconds);
    }
    std::printf("artgen: textures %.1f MB in RGBA4444; %.2f s (sheets and media %.2f s)\n",
                bytes / 1048576.0, seconds, sheetSeconds);
    return errors == 0 ? 0 : 1;
}
