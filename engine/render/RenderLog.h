// Failure reports of the render module.
#pragma once

#include <cstdio>
#include <string>

namespace engine {

inline void renderLog(const std::string& message) { std::fprintf(stderr, "render: %s\n", message.c_str()); }

}  // namespace engine
