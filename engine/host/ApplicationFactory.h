// The one application a host program runs. The game defines this function (next to its
// application class); the desktop executable calls it once and hands the result to a host.
#pragma once

#include <memory>

#include "engine/director/Application.h"

namespace engine {

std::unique_ptr<Application> createApplication();

}  // namespace engine
