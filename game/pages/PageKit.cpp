// The shared pieces of the pages.
#include "PageKit.h"

#include <cstdarg>
#include <cstdio>

#include "engine/actions/ActionInterval.h"

std::string pageText(const char* fmt, ...) {
    char text[64];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    return text;
}

engine::Label* pageLabel(const std::string& text, const char* font, float scale,
                         engine::Color3B colour) {
    engine::Label* l = engine::Label::create(text, font);
    if (l) {
        l->setScale(scale);
        l->setColor(colour);
    }
    return l;
}

void popIn(engine::Node* node) {
    node->runAction(engine::Sequence::create({
        engine::ScaleTo::create(0.05f, 1.2f),
        engine::ScaleTo::create(0.1f, 1.0f),
        engine::ScaleTo::create(0.1f, 1.05f),
        engine::ScaleTo::create(0.1f, 1.0f),
    }));
}
