#include "engine/app/FullScreen.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <vector>

namespace eng {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// The few Xlib calls asked for here, from the library that SDL's X11 video system has already loaded:
// the program needs no link to it, and runs where there is no X at all.
struct Xlib {
    void* library = SDL_LoadObject("libX11.so.6");
    decltype(&XInternAtom) internAtom = function<decltype(&XInternAtom)>("XInternAtom");
    decltype(&XGetWindowProperty) getWindowProperty =
        function<decltype(&XGetWindowProperty)>("XGetWindowProperty");
    decltype(&XFree) free = function<decltype(&XFree)>("XFree");
    decltype(&XDefaultRootWindow) defaultRootWindow =
        function<decltype(&XDefaultRootWindow)>("XDefaultRootWindow");
    decltype(&XSetErrorHandler) setErrorHandler = function<decltype(&XSetErrorHandler)>("XSetErrorHandler");
    decltype(&XSync) sync = function<decltype(&XSync)>("XSync");

    Xlib() = default;
    Xlib(const Xlib&) = delete;
    Xlib& operator=(const Xlib&) = delete;
    ~Xlib() {
        if (library)
            SDL_UnloadObject(library);
    }
    bool loaded() const {
        return internAtom && getWindowProperty && free && defaultRootWindow && setErrorHandler && sync;
    }

  private:
    template <typename F> F function(const char* name) {
        return library ? reinterpret_cast<F>(SDL_LoadFunction(library, name)) : nullptr;
    }
};

// A window named on the root by a manager that has since gone no longer exists: asking about it is an
// X error, which must not end the program.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

// The values of a 32-bit property of `window` (atoms or windows), empty where it has none.
std::vector<unsigned long> property(const Xlib& x, Display* display, Window window, const char* name,
                                    Atom type) {
    std::vector<unsigned long> values;
    Atom atom = x.internAtom(display, name, True);
    if (atom == None)
        return values;
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (x.getWindowProperty(display, window, atom, 0, 4096, False, type, &actualType, &format, &count, &after,
                            &data) == Success &&
        actualType == type && format == 32 && data) {
        const auto* items = reinterpret_cast<const unsigned long*>(data); // format 32 comes as longs
        values.assign(items, items + count);
    }
    if (data)
        x.free(data);
    return values;
}

bool x11ManagerDoesFullScreen(Display* display) {
    Xlib x;
    if (!x.loaded())
        return true; // nothing to ask with: leave it to SDL
    auto previous = x.setErrorHandler(ignoreXError);
    Window root = x.defaultRootWindow(display);
    // A running manager names a window of its own on the root, and that window names itself.
    std::vector<unsigned long> check = property(x, display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    bool running =
        check.size() == 1 && property(x, display, check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW) == check;
    bool fullScreen = false;
    if (running) {
        Atom wanted = x.internAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
        for (unsigned long atom : property(x, display, root, "_NET_SUPPORTED", XA_ATOM))
            fullScreen = fullScreen || (wanted != None && atom == wanted);
    }
    x.sync(display, False);
    x.setErrorHandler(previous);
    return fullScreen;
}
#endif

} // namespace

bool windowManagerDoesFullScreen(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        return x11ManagerDoesFullScreen(info.info.x11.display);
#else
    (void)window;
#endif
    return true;
}

bool FullScreen::isOn() const {
    return byItself_ || (window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                                        SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool FullScreen::set(bool on) {
    if (!window_ || on == isOn())
        return window_ != nullptr;
    if (!on && byItself_) {
        putBack();
        return true;
    }
    if (on && !windowManagerDoesFullScreen(window_)) {
        log::info("Desktop", "no window manager does full screen here: the window covers the display itself");
        return placeOverDisplay();
    }
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::warn("Desktop", "cannot switch full screen: ", SDL_GetError());
        return false;
    }
    return true;
}

bool FullScreen::placeOverDisplay() {
    int display = SDL_GetWindowDisplayIndex(window_);
    SDL_Rect bounds{0, 0, 0, 0};
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) {
        log::warn("Desktop", "cannot switch full screen: ", SDL_GetError());
        return false;
    }
    SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
    SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
    SDL_RaiseWindow(window_);
    byItself_ = true;
    return true;
}

void FullScreen::putBack() {
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowedW_, windowedH_);
    SDL_SetWindowPosition(window_, windowedX_, windowedY_);
    byItself_ = false;
}

} // namespace eng
