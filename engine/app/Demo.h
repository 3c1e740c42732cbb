#pragma once
// Demo: the engine's own demo scene, a quick look at every kind of node.
//
// A background layer, sprites that turn, a frame animation, labels with outline, a radial and a bar
// progress bar, a particle fountain and a picture drawn through a render texture. A tap makes a
// burst of particles and a candy that jumps and fades where the finger is, and plays a sound; the
// back key dims the scene or lifts the dimmer. It uses the asset pack's pictures when they are there
// and drawn stand-ins when not, so it runs on a bare checkout.
#include "engine/app/Application.h"
#include "engine/core/Node.h"

namespace eng {

// Builds the demo scene (the Engine must exist).
Ptr<Scene> createDemoScene();

// An application whose first scene is the demo.
class DemoApplication : public Application {
  public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

} // namespace eng
