// Application: what the game gives the engine. The host calls it on the main thread.
#pragma once

namespace engine {

class Application {
public:
    virtual ~Application() = default;
    // Once per process, after the host has opened its view and set it on the Director: the
    // game sets the design resolution and runs its first scene. False stops the host.
    virtual bool applicationDidFinishLaunching() = 0;
    // The app goes to the background / comes back (the game stops and restarts the animation).
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // What the host's run() returns once the game has ended: non-zero when it ended on an
    // error it told the player of.
    virtual int exitStatus() const { return 0; }
};

}  // namespace engine
