/*
 * Runs the game in an SDL window: begin() opens it, chooses how to draw and launches the game,
 * turn() is called until it is false, and finish() ends the director before the window goes. A
 * turn drains SDL's events, ticks the director in fixed steps for the time owed, then draws at
 * most one frame. Pointer positions are shifted by the origin that updateLayout() works out
 * together with the renderer's output area, so touches match the picture only while both come from
 * the same layout. The renderer draws into the window and is dropped before it.
 */
#include "engine/app/DesktopApp.h"

#include "engine/app/Engine.h"
#include "engine/app/HangUp.h"
#include "engine/app/RendererChoice.h"
#include "engine/app/SessionBus.h"
#include "engine/core/Log.h"
#include "engine/core/Threads.h"
#include "engine/render/Graphics.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace eng {

namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;
// At most 15 steps of 1/60 s in one turn: after a stall of two seconds the game moves on a quarter
// of a second and the rest is forgotten.
constexpr double kMaxCatchUpSeconds = 0.25; // after a stall, skip time rather than race through it

bool startsWithNoCase(const std::string& text, const char* prefix) {
    size_t n = std::char_traits<char>::length(prefix);
    if (text.size() < n)
        return false;
    // The cast matters where char is signed: tolower() is undefined for the negative values that
    // bytes above 0x7f would have.
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

// Installed as the engine's opener outside kiosk mode. It checks the address itself, as
// Engine::openUrl() hands it on unchecked.
bool openInBrowser(const std::string& url) {
    if (!isOpenableAddress(url)) {
        log::warn("Desktop", "not opening \"", url, "\": only http, https and file addresses are opened");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        log::warn("Desktop", "cannot open ", url, ": ", SDL_GetError());
        return false;
    }
    return true;
}

// SDL reads these attributes when it makes a GL window and its context, so this has to run before
// SDL_CreateWindow().
void applySurfaceRequest(const SurfaceRequest& request) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, request.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, request.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, request.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, request.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, request.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, request.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, request.multisampleSamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, request.multisampleSamples);
}

// A 3:4 window as tall as 90 % of the usable display allows.
SDL_Point fittingWindowSize(Size design) {
    // Stands in for the display when SDL cannot tell its size.
    SDL_Rect usable{0, 0, 768, 1024};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        usable = {0, 0, 768, 1024};
    // Height is tried first, then width if that is too wide. For a 3:4 design on a usable
    // 600x1000, height 900 gives width 675, more than 540, so the window becomes 540x720.
    float aspect = design.width / design.height;
    float height = static_cast<float>(usable.h) * 0.9f;
    float width = height * aspect;
    if (width > static_cast<float>(usable.w) * 0.9f) {
        width = static_cast<float>(usable.w) * 0.9f;
        height = width / aspect;
    }
    // The same least size that openWindow() sets on the window.
    return {std::max(120, static_cast<int>(width)), std::max(160, static_cast<int>(height))};
}

// A window asked for by size, made no larger than the usable display allows (keeping its shape): a
// window beyond the display cannot be seen whole and costs its size in memory.
SDL_Point cappedWindowSize(SDL_Point asked) {
    SDL_Rect usable{0, 0, 0, 0};
    // With no display size to compare with, the size asked for stands.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        return asked;
    if (asked.x <= usable.w && asked.y <= usable.h)
        return asked;
    // The smaller ratio makes both sides fit: 1536x2048 on a usable 1920x1024 gives 1.25 and 0.5,
    // so the window opens at 768x1024.
    double scale = std::min(static_cast<double>(usable.w) / asked.x, static_cast<double>(usable.h) / asked.y);
    SDL_Point capped{std::max(120, static_cast<int>(asked.x * scale)),
                     std::max(160, static_cast<int>(asked.y * scale))};
    log::warn("Desktop", "a window of ", asked.x, "x", asked.y, " is larger than the display (", usable.w,
              "x", usable.h, "); opening it at ", capped.x, "x", capped.y);
    return capped;
}

// A key without a meaning here becomes Unknown, which handleKey() drops.
KeyCode keyCodeOf(SDL_Keycode key) {
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return KeyCode::Back;
    case SDLK_MENU:
        return KeyCode::Menu;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Enter;
    case SDLK_F11:
        return KeyCode::F11;
    default:
        return KeyCode::Unknown;
    }
}
} // namespace

namespace {
// Refuses spaces, control characters, double quotes, backslashes and anything over 2048 bytes.
// Bytes above 0x7f pass, so UTF-8 text in an address is accepted.
bool plainCharacters(const std::string& url) {
    return url.size() <= 2048 && std::none_of(url.begin(), url.end(), [](char c) {
               // Without the cast, a signed char above 0x7f would be negative and count as a
               // control character.
               auto u = static_cast<unsigned char>(c);
               return u <= 0x20 || u == 0x7f || c == '"' || c == '\\';
           });
}
} // namespace

bool isWebAddress(const std::string& url) {
    if (!(startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://")))
        return false;
    size_t host = url.find("//") + 2;
    if (host >= url.size() || url[host] == '/')
        return false;
    return plainCharacters(url);
}

bool isOpenableAddress(const std::string& url) {
    if (isWebAddress(url))
        return true;
    // file:///absolute/path: an empty host, then a path that is more than the root.
    return startsWithNoCase(url, "file:///") && url.size() > 8 && url[8] != '/' && plainCharacters(url);
}

DesktopApp::DesktopApp(Application& app, DesktopOptions options) : app_(app), options_(std::move(options)) {}

// finish() may have closed the window already; closeWindow() clears what it releases, so a second
// call releases nothing twice.
DesktopApp::~DesktopApp() {
    closeWindow();
}

// On failure this returns with what was made so far still held; begin() then calls closeWindow(),
// which releases only what exists.
bool DesktopApp::openWindow() {
    NoSessionBusLaunch noBusOfOurOwn;
    // Fingers are touches and the mouse is the mouse: neither is echoed as the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Android's back button then arrives as SDLK_AC_BACK, which keyCodeOf() turns into Back,
    // instead of leaving the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    bool software = options_.softwareRenderer;
    // When the user has named a renderer, this test, the driver test further down and pixman are
    // all passed over.
    if (!software && !rendererNamedByUser() && !hasGraphicsDevice(options_.deviceFolder.c_str())) {
        log::info("Desktop", "no graphics device: drawing in software");
        software = true;
    }
    // Drawn in software, the window's pixels go straight to the display: not through a GL texture,
    // which where GL is itself in software (no GPU) costs more than the drawing.
    if (software)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log::error("Desktop", "cannot start the video system: ", SDL_GetError());
        return false;
    }
    // Set only after success: SDL counts starts and quits of a subsystem, and closeWindow() must
    // quit just what was started here.
    videoStarted_ = true;
    Engine& engine = Engine::get();
    Size design = engine.director().getWinSize();
    applySurfaceRequest(app_.surfaceRequest());
    // Both sides must be given; with only one, the window is fitted to the display.
    SDL_Point size = options_.windowWidth > 0 && options_.windowHeight > 0
                         ? cappedWindowSize({options_.windowWidth, options_.windowHeight})
                         : fittingWindowSize(design);
    // A full-screen window is shown once it is full screen, as the window manager or it itself makes it.
    Uint32 flags =
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options_.fullscreen ? SDL_WINDOW_HIDDEN : 0);
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                               size.y, flags);
    if (!window_) {
        log::error("Desktop", "cannot open the window: ", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 120, 160);
    fullScreen_ = FullScreen(window_);
    if (options_.fullscreen) {
        fullScreen_.set(true);
        SDL_ShowWindow(window_);
    }
    SDL_Renderer* renderer = nullptr;
    if (!software) {
        renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer)
            log::warn("Desktop", "no accelerated renderer (", SDL_GetError(), "); drawing in software");
        std::string driver = glDriverName(renderer);
        // An accelerated renderer can still be drawn by the processor behind GL. It is given up
        // here, and the null renderer leads on to the software paths below.
        if (renderer && !rendererNamedByUser() && namesSoftwareRasteriser(driver.c_str())) {
            log::info("Desktop", "the graphics driver draws in software (", driver, "): drawing in software");
            // Destroyed before anything else draws: SDL does not support using a window's surface
            // while a renderer is attached to the same window.
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
    }
    // On the processor, frames are composed with pixman, unless SDL's own software renderer is named.
    std::unique_ptr<SdlRenderer> drawing;
    if (!renderer && !rendererNamedByUser())
        drawing = SdlRenderer::createPixman(window_, design, usableCores() >= 2 ? 2 : 1);
    // The last choice, reached when no accelerated renderer is left and pixman was ruled out or
    // could not be set up.
    if (!renderer && !drawing)
        renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer && !drawing) {
        log::error("Desktop", "cannot create a renderer: ", SDL_GetError());
        return false;
    }
    if (!drawing)
        drawing = std::make_unique<SdlRenderer>(renderer, nullptr, design);
    // Graphics owns the renderer from here on; closeWindow() takes it away again by setting null.
    engine.extension<Graphics>().setRenderer(std::move(drawing));
    engine.extension<Graphics>().renderer().setBackdrop(options_.barColourSource ? options_.barColourSource()
                                                                                 : options_.barColour);
    if (options_.kiosk) // a child must not leave the kiosk through a browser
        engine.setUrlOpener([](const std::string& url) {
            log::info("Desktop", "kiosk mode: not opening ", url);
            return false;
        });
    else
        engine.setUrlOpener(openInBrowser);
    // Has to follow setRenderer(), as the layout asks the renderer for its output size and gives
    // it the area to draw in.
    updateLayout();
    return true;
}

// Also cleans up after an openWindow() that stopped halfway, so each part is tested before it is
// released.
void DesktopApp::closeWindow() {
    // The destructor may run after the engine has gone, so this uses current(), which can be null,
    // and not get().
    if (Engine* engine = Engine::current()) {
        engine->extension<Graphics>().setRenderer(nullptr); // before the window it draws into
        engine->setUrlOpener(nullptr);
    }
    if (window_)
        SDL_DestroyWindow(window_);
    window_ = nullptr;
    // Lets go of the window pointer it was given in openWindow().
    fullScreen_ = FullScreen();
    if (videoStarted_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    videoStarted_ = false;
}

// Works in two units: window points, in which the mouse is reported, and output pixels, which can
// be finer on a high-density display.
void DesktopApp::updateLayout() {
    Engine& engine = Engine::get();
    SdlRenderer& renderer = engine.extension<Graphics>().renderer();
    Size design = engine.director().getWinSize();
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    SDL_Point pixels = renderer.outputSize();
    // A window without a size keeps its last layout, and the divisions below never see a zero.
    if (windowW <= 0 || windowH <= 0 || pixels.x <= 0 || pixels.y <= 0)
        return;
    float pixelsPerPoint = static_cast<float>(pixels.x) / static_cast<float>(windowW);
    float areaW = static_cast<float>(windowW), areaH = static_cast<float>(windowH);
    if (options_.letterbox) {
        // The smaller scale fits the whole design. For 768x1024 in a window of 1000x1024 points
        // the scale is 1 and the area 768x1024, leaving 116 points of bar on the left and right.
        float scale = std::min(areaW / design.width, areaH / design.height);
        areaW = design.width * scale;
        areaH = design.height * scale;
    }
    // Half of the space left over on each axis; when stretched, the area is the whole window and
    // the origin is 0, 0.
    frameOrigin_ = {(static_cast<float>(windowW) - areaW) / 2, (static_cast<float>(windowH) - areaH) / 2};
    frameSize_ = {areaW, areaH};
    // Given in points, the unit in which toFrame() hands over touches.
    engine.director().setFrameSize({areaW, areaH});
    renderer.setDesignSize(design);
    // The same area in pixels: with two pixels to a point, the example above becomes 232, 0, 1536,
    // 2048. The factor comes from the width and serves both axes.
    renderer.setOutputArea({frameOrigin_.x * pixelsPerPoint, frameOrigin_.y * pixelsPerPoint,
                            areaW * pixelsPerPoint, areaH * pixelsPerPoint});
}

namespace {
// Counted in turns of the loop, including those that show nothing.
constexpr int kSettlingFrames = 60;
} // namespace

int DesktopApp::run() {
    // A failed begin() has already closed the window, so finish() is not called.
    if (!begin())
        return 1;
    while (turn()) {
        // Wait for the next step instead of spinning: nothing presented (a still screen, software,
        // minimised) means no vsync to wait on. Rounded up, as a wait cut short turns the loop again
        // and again until the step is due.
        double wait = secondsToNextStep();
        // With 10.5 ms left this sleeps 11 ms; cut to 10, the loop would come round half a
        // millisecond early with nothing to tick.
        if (wait > 0)
            SDL_Delay(static_cast<Uint32>(std::ceil(wait * 1000)));
    }
    finish();
    return 0;
}

// The window and renderer come before the launch, so the game finds them in place when it builds
// its first scene.
bool DesktopApp::begin() {
    if (!openWindow()) {
        closeWindow();
        return false;
    }
    Engine& engine = Engine::get();
    if (!app_.applicationDidFinishLaunching()) {
        log::error("Desktop", "the game did not start");
        closeWindow();
        return false;
    }
    SdlRenderer& renderer = engine.extension<Graphics>().renderer();
    renderer.setWaitForPictures(false); // a picture still decoding joins the frames when it is ready
    renderer.setIncremental(true);      // only what changed is drawn and shown
    ticksPerSecond_ = static_cast<double>(SDL_GetPerformanceFrequency());
    // Read after the launch, so the time spent loading is not owed as ticks.
    last_ = SDL_GetPerformanceCounter();
    owed_ = kFrameSeconds; // the first frame ticks once
    frames_ = 0;
    firstFrameShown_ = false;
    running_ = true;
    catchHangUp();
    return true;
}

// Whatever asks for the end only clears running_; the turn still runs to its last line and reports
// it there.
bool DesktopApp::turn() {
    Director& director = Engine::get().director();
    SdlRenderer& renderer = Engine::get().extension<Graphics>().renderer();
    if (takeHangUp())
        running_ = false;
    SDL_Event event;
    // Events go first, so the ticks of this turn already see the newest input.
    while (SDL_PollEvent(&event))
        handle(event);
    Uint64 now = SDL_GetPerformanceCounter();
    // Time short of a full step is carried over. From zero, at 144 turns a second, each adds 6.9
    // ms: the third reaches 20.8 ms, ticks once and keeps 4.2 ms. At 30 turns a second, each ticks
    // twice.
    owed_ = std::min(owed_ + static_cast<double>(now - last_) / ticksPerSecond_, kMaxCatchUpSeconds);
    last_ = now;
    // Noted before the loop below pays off the steps.
    bool ticked = owed_ >= kFrameSeconds;
    while (owed_ >= kFrameSeconds) {
        // Inside the loop, so that a turn that catches up several steps calls it before each one
        // and replayed input keeps to its own tick.
        if (options_.beforeEachFrame)
            options_.beforeEachFrame();
        director.tick();
        owed_ -= kFrameSeconds;
    }
    // The time reported to afterEachFrame covers the ticks and the drawing, but not the events
    // handled above.
    Uint64 frameStart = now;
    bool minimised = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
    // While the window settles (its surface may be made again as it is shown and sized, without a
    // word to us), every frame is drawn whole, so a still screen is never left black.
    if (frames_ < kSettlingFrames)
        renderer.invalidateFrame();
    // A minimised window is not drawn, though the ticks above have run. When drawFrame() is false
    // nothing goes to the screen.
    if (!minimised && renderer.drawFrame(director)) {
        if (renderer.isSoftware()) { // the window's own pixels: only the changed part goes to the screen
            // SDL's software renderer queues its drawing, which must reach the window's pixels
            // before they are copied to the screen. With no SDL renderer there is no queue to
            // flush.
            if (renderer.sdl())
                SDL_RenderFlush(renderer.sdl());
            const std::vector<SDL_Rect>& changed = renderer.changedRects();
            SDL_UpdateWindowSurfaceRects(window_, changed.data(), static_cast<int>(changed.size()));
        } else {
            SDL_RenderPresent(renderer.sdl());
        }
        // May come many turns after the first drawing: frames with pictures still left out do not
        // count.
        if (!firstFrameShown_ && renderer.picturesLeftOut() == 0) {
            firstFrameShown_ = true;
            if (options_.afterFirstFrame)
                options_.afterFirstFrame();
        }
    }
    // Counts turns, shown or not; the settling above and maxFrames below both go by it.
    ++frames_;
    if (options_.afterEachFrame && ticked)
        options_.afterEachFrame(static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                                    ticksPerSecond_,
                                renderer.picturesLeftOut() == 0);
    if (options_.maxFrames > 0 && frames_ >= options_.maxFrames)
        running_ = false;
    return running_;
}

// Takes off the time carried over and the time since the turn read the clock, drawing included:
// with 4 ms owed and 2 ms gone by, 10.7 ms remain of the 16.7.
double DesktopApp::secondsToNextStep() const {
    double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - last_) / ticksPerSecond_;
    return kFrameSeconds - owed_ - elapsed;
}

// The director ends while the renderer and the window still exist.
void DesktopApp::finish() {
    Engine::get().director().end();
    closeWindow();
}

void DesktopApp::relayout() {
    updateLayout();
    Engine::get().extension<Graphics>().renderer().invalidateFrame();
}

// Repeating a state does nothing, as both calls check background_ first.
void DesktopApp::setBackground(bool background) {
    background ? enterBackground() : enterForeground();
}

// The result may be negative or beyond the area; inFrame() is asked only where a touch begins.
Vec2 DesktopApp::toFrame(float windowX, float windowY) const {
    return {windowX - frameOrigin_.x, windowY - frameOrigin_.y};
}

// The far edges are outside: in an area 768 wide, 767.9 is in and 768 is not.
bool DesktopApp::inFrame(Vec2 framePoint) const {
    return framePoint.x >= 0 && framePoint.y >= 0 && framePoint.x < frameSize_.width &&
           framePoint.y < frameSize_.height;
}

// Returns -1 for a finger that has no touch when none may be made, so a finger that came down on
// the bars is ignored until it is lifted. Numbers are not reused: after touch 1 ends, the next
// finger is 2.
int DesktopApp::touchIdFor(long long finger, bool create) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end())
        return it->second;
    if (!create)
        return -1;
    int id = nextTouchId_++;
    fingers_[finger] = id;
    return id;
}

void DesktopApp::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        if (!options_.kiosk)
            running_ = false;
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(event);
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        enterBackground();
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        enterForeground();
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Tested ahead of handleKey(), which would drop Q as Unknown, and without regard to
        // ignoreInput, so adults can also quit while a replay plays.
        if (options_.kiosk && event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_q &&
            (event.key.keysym.mod & KMOD_CTRL) && (event.key.keysym.mod & KMOD_SHIFT)) {
            running_ = false;
            break;
        }
        handleKey(event, event.type == SDL_KEYDOWN);
        break;
    default:
        if (!options_.ignoreInput)
            handlePointer(event);
        break;
    }
}

void DesktopApp::handlePointer(const SDL_Event& event) {
    Director& director = Engine::get().director();
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        // Mouse events that SDL makes up from a finger are skipped, or one finger would be two
        // touches. A second press while the button is held is ignored too.
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID &&
            !mouseDown_) {
            Vec2 point = toFrame(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            // Leaving before mouseDown_ is set also drops the moves and the release that follow
            // this press.
            if (!inFrame(point)) // a press on the bars beside the picture
                break;
            mouseDown_ = true;
            director.touchBegan(0, point);
        }
        break;
    case SDL_MOUSEMOTION:
        if (mouseDown_ && event.motion.which != SDL_TOUCH_MOUSEID)
            director.touchMoved(
                0, toFrame(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        // Accepted wherever the pointer is, so a drag that leaves the picture still ends its
        // touch.
        if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
            mouseDown_ = false;
            director.touchEnded(
                0, toFrame(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        // SDL gives finger positions as 0 to 1 across the window: 0.5 in a window 1000 wide is
        // 500, and less an origin of 116 it is 384, the middle of a 768 area.
        Vec2 point =
            toFrame(event.tfinger.x * static_cast<float>(w), event.tfinger.y * static_cast<float>(h));
        // Only a press inside the picture may start a touch; moves and lifts must find one already
        // begun.
        int id = touchIdFor(static_cast<long long>(event.tfinger.fingerId),
                            event.type == SDL_FINGERDOWN && inFrame(point));
        if (id < 0)
            break;
        if (event.type == SDL_FINGERDOWN)
            director.touchBegan(id, point);
        else if (event.type == SDL_FINGERMOTION)
            director.touchMoved(id, point);
        else {
            director.touchEnded(id, point);
            // Forgotten once lifted, as SDL may give the same finger id to a later press, which
            // then starts a new touch.
            fingers_.erase(static_cast<long long>(event.tfinger.fingerId));
        }
        break;
    }
    default:
        break;
    }
}

void DesktopApp::handleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: // a new window surface, black: the whole frame is drawn again
        updateLayout();
        Engine::get().extension<Graphics>().renderer().invalidateFrame();
        break;
    case SDL_WINDOWEVENT_EXPOSED: // uncovered: the whole frame goes to the screen again
        Engine::get().extension<Graphics>().renderer().invalidateFrame();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (options_.focusIsForeground)
            enterBackground();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        enterBackground();
        break;
    // Where focus counts, gaining it is handled like being restored.
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (!options_.focusIsForeground)
            break;
        [[fallthrough]];
    case SDL_WINDOWEVENT_RESTORED:
        // Focus can arrive while the window is still minimised; the game then stays in the
        // background until it is restored.
        if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED))
            enterForeground();
        break;
    case SDL_WINDOWEVENT_CLOSE:
        if (!options_.kiosk)
            running_ = false;
        break;
    default:
        break;
    }
}

void DesktopApp::handleKey(const SDL_Event& event, bool down) {
    KeyCode key = keyCodeOf(event.key.keysym.sym);
    // A key held down is one press: the system's repeats are dropped.
    if (key == KeyCode::Unknown || event.key.repeat)
        return;
    // Handled ahead of ignoreInput, so it works during a replay. The game never receives F11, not
    // even in kiosk mode, where it does nothing.
    if (key == KeyCode::F11) {
        if (down && !options_.kiosk)
            toggleFullscreen();
        return;
    }
    if (options_.ignoreInput)
        return;
    Director& director = Engine::get().director();
    if (down)
        director.keyPressed(key);
    else
        director.keyReleased(key);
}

void DesktopApp::toggleFullscreen() {
    // The layout is fitted at once; a size change reported later fits it again.
    fullScreen_.toggle();
    updateLayout();
}

void DesktopApp::enterBackground() {
    // Minimising can bring both a lost focus and a minimise event; the flag makes them one call to
    // the game.
    if (background_ || options_.ignoreInput)
        return;
    background_ = true;
    Engine::get().director().deliver(
        {InputEvent::Kind::Background, 0, 0, {}, KeyCode::Unknown}); // the journal
    app_.applicationDidEnterBackground();
}

void DesktopApp::enterForeground() {
    // Without an earlier trip to the background nothing is sent, so the focus a new window gains
    // at the start does not reach the game.
    if (!background_ || options_.ignoreInput)
        return;
    background_ = false;
    // As on the way out, the director hears of it before the application does.
    Engine::get().director().deliver({InputEvent::Kind::Foreground, 0, 0, {}, KeyCode::Unknown});
    app_.applicationWillEnterForeground();
}

} // namespace eng
