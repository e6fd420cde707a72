// Fonts for drawing: the display face for labels, a sans face for small print and the colour
// emoji face for symbols and icons. Faces are opened from files found through fontconfig once
// per Fonts object; each sheet job owns one, so no FreeType face is shared between threads.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <map>
#include <string>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace artgen {

enum class Face { Display, Sans, Serif };

class Fonts {
public:
    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // The cairo face for text; never null (falls back to cairo's own sans face).
    cairo_font_face_t* face(Face f) const;
    // The colour picture of one emoji code point at the font's native size (premultiplied
    // ARGB), or null when the emoji face is missing or lacks the glyph. Owned by this object.
    cairo_surface_t* emoji(uint32_t codePoint);

    // Font files found on this machine, for the report and for shipping the label face.
    static std::string fileFor(const std::string& pattern);

private:
    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* emojiFace_ = nullptr;
    std::map<Face, FT_FaceRec_*> ftFaces_;
    std::map<Face, cairo_font_face_t*> faces_;
    std::map<uint32_t, cairo_surface_t*> emojis_;
};

}  // namespace artgen
