#pragma once
// DesktopApp: the game in a desktop window.
//
// A portrait window that fits the display (3:4, resizable). The design area keeps its shape in any
// window: it is letterboxed, with bars of a chosen colour beside or above it, where touches are
// ignored; on request it is stretched over the whole window instead. Frames are drawn on the accelerated
// renderer with vsync, or on SDL's software renderer on request, when no accelerated one can be made, or
// where the graphics driver would itself draw in software (RendererChoice.h); and
// the Director ticks once for every 1/60 s of wall time, so the game runs at the same pace whatever the
// display's refresh rate. Only this loop reads the wall clock; the game sees the Director's clock.
//
// Input: the mouse is touch 0, each touchscreen finger is a touch of its own; Escape and the Android
// back key are the back key (pressed, then released); F11 toggles full screen. Minimising the
// window or losing focus sends the game to the background; restoring it brings it back. Closing the
// window ends the loop cleanly.
//
// Addresses open through SDL_OpenURL, never through a shell, and only http, https and file ones; in
// kiosk mode none open.
#include "engine/app/Application.h"
#include "engine/app/FullScreen.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace eng {

struct DesktopOptions {
    std::string title = "Lollyvale";
    bool softwareRenderer = false;     // for old machines without a usable GPU driver
    std::string deviceFolder = "/dev"; // where graphics devices are looked for (RendererChoice.h)
    bool letterbox = true;             // keep the design's shape with bars; false: stretch over the window
    Color4B barColour{0, 0, 0, 255};
    // When set, asked for the bars' colour once the window is open, instead of barColour (so that a
    // colour worked out from a picture is found while the window opens).
    std::function<Color4B()> barColourSource;
    bool fullscreen = false;
    int windowWidth = 0, windowHeight = 0; // 0: fit the display
    int maxFrames = 0;                     // stop after so many drawn frames; 0: until the window closes
    bool kiosk = false;       // closing the window and Alt+F4 do nothing; Ctrl+Shift+Q quits (for adults)
    bool ignoreInput = false; // a replay plays: the user's touches, keys and focus changes are not passed on
    bool focusIsForeground = true; // losing the focus sends the game to the background (not in a page)
    std::function<void()> beforeEachFrame; // called before every tick of the Director (replay, autoplay)
    // Called once, after the first frame that shows the whole first scene has gone to the screen: the
    // time to start what that frame did not need (the sound device, the fonts).
    std::function<void()> afterFirstFrame;
    // Called after every turn of the loop that moved the game on, with the seconds it took (waiting for
    // the next one left out) and whether its frame showed the whole scene (no picture still decoding).
    std::function<void(double seconds, bool complete)> afterEachFrame;
};

// True for an http or https address without spaces or control characters.
bool isWebAddress(const std::string& url);
// True for a web address or a file:// address of an absolute path, without spaces or control
// characters: the only addresses ever opened.
bool isOpenableAddress(const std::string& url);

class DesktopApp {
  public:
    DesktopApp(Application& app, DesktopOptions options = {});
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // Opens the window on the current Engine, launches the game and runs until the window closes.
    // Returns the process exit code (non-zero when the window or the game cannot start).
    int run();
    // Ends run() after the frame under way (the game's own way out); the exit code is 0.
    void quit() { running_ = false; }

    // The loop's parts, for a host that turns the loop itself (the browser's frame callback): begin()
    // opens the window and launches the game (false when either fails, the window closed again);
    // turn() handles the waiting events, ticks the Director for the wall time gone by and shows the
    // frame, and is false once the loop should end; finish() ends the game and closes the window.
    bool begin();
    bool turn();
    void finish();
    // How long until the next step of the Director is due (0 or less: now).
    double secondsToNextStep() const;
    // The game goes to the background or comes back (a host's own sign of being hidden or shown).
    void setBackground(bool background);
    // The window's size changed by the host's hand: the design area is fitted again.
    void relayout();
    // The window, once begin() has opened it.
    SDL_Window* window() const { return window_; }

  private:
    bool openWindow();
    void closeWindow();
    void updateLayout();
    void handle(const SDL_Event& event);
    void handleWindowEvent(const SDL_Event& event);
    void handlePointer(const SDL_Event& event);
    void handleKey(const SDL_Event& event, bool down);
    void toggleFullscreen();
    void enterBackground();
    void enterForeground();
    Vec2 toFrame(float windowX, float windowY) const;
    bool inFrame(Vec2 framePoint) const;
    int touchIdFor(long long finger, bool create);

    Application& app_;
    DesktopOptions options_;
    SDL_Window* window_ = nullptr;
    FullScreen fullScreen_; // of window_
    bool videoStarted_ = false;
    bool running_ = false;
    bool background_ = false;
    bool mouseDown_ = false;
    Vec2 frameOrigin_; // where the design area starts in the window, in window points
    Size frameSize_;   // and how big it is there
    std::map<long long, int> fingers_;
    int nextTouchId_ = 1; // the mouse is touch 0
    double ticksPerSecond_ = 1;
    uint64_t last_ = 0; // the performance counter at the last turn
    double owed_ = 0;   // wall time not yet ticked, in seconds
    long long frames_ = 0;
    bool firstFrameShown_ = false;
};

} // namespace eng
