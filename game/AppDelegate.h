// AppDelegate: the application object the host runs.
//
// Launching sets the screen up (1280 x 768 design, no-border policy held to the 4:3 to 16:9
// part of the design the art is composed for, 60 frames a second),
// creates, loads and at once saves the game state record, and shows the title page as the
// first scene; when the settings file could not be read it tells the player why instead and
// ends once the box is closed, writing nothing over the file (the exit status is then 1). Creating
// the object tells the settings store what a damaged copy of the file is worth to the player (its
// record's coins). Going to the background stops the frame loop and pauses music that plays; coming
// back restarts both and runs the promotion of a return. Nothing is saved on either way: the pages
// save as they change the record. The audio engine is shut down when the object is destroyed at
// exit.
#pragma once

#include "engine/core/GLView.h"
#include "engine/director/Application.h"

class AppDelegate : public engine::Application {
public:
    AppDelegate();
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    int exitStatus() const override { return exitStatus_; }

    // The design resolution of the game: the 1280 x 768 design covers the window, but never
    // less of it than a 4:3 (1024 wide) or 16:9 (720 high) screen shows, where the pages
    // keep their controls; a window of another shape shows bars beside or above the design.
    static void setDesignResolution(engine::GLView& view);

private:
    int exitStatus_ = 0;
};
