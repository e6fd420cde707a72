// Texts of the mini-game pages.
#include "PageText.h"

#include <cstdarg>
#include <cstdio>

// Formats into a 32-byte stack buffer, where vsnprintf cuts longer text and still ends it with a
// zero, and builds labels, styling one only when creation gave an object.
std::string page_format(const char* fmt, ...) {
    char text[32];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    return text;
}

engine::Label* page_label(const std::string& text, const char* font, float scale,
                          engine::Color3B colour) {
    engine::Label* l = engine::Label::create(text, font);
    if (l) {
        l->setScale(scale);
        l->setColor(colour);
    }
    return l;
}
