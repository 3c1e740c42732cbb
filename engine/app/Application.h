#pragma once
// Application: what a game offers the engine's front ends (desktop window or headless driver).
namespace eng {

struct SurfaceRequest {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24, stencilBits = 8;
    int multisampleSamples = 0;
};

class Application {
  public:
    virtual ~Application() = default;
    // Asked before the drawing surface exists.
    virtual SurfaceRequest surfaceRequest() { return {}; }
    // Called once when the engine is ready; runs the first scene.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

} // namespace eng
