#pragma once
// FullScreen: a window over the whole display, with or without a window manager.
//
// SDL asks the window manager for full screen. On an X server without one (a classroom's kiosk started
// straight on X), or with one that does not do full screen, nobody answers: the window keeps its size
// while SDL takes it to have the display's, and the picture is drawn for the display and cut off.
// There the window goes full screen by itself: borderless, moved over the whole display it is on and
// raised; when full screen ends it is put back with its border, where it was and at its size.
//
// Where SDL's video system is not X11, SDL's own full screen is used as it is.

struct SDL_Window;

namespace eng {

class FullScreen {
  public:
    explicit FullScreen(SDL_Window* window = nullptr) : window_(window) {}

    // Whether the window is full screen, by the window manager or by itself.
    bool isOn() const;
    // Switches full screen on or off; false, with a log line, when it cannot.
    bool set(bool on);
    bool toggle() { return set(!isOn()); }

  private:
    bool placeOverDisplay();
    void putBack();

    SDL_Window* window_;
    bool byItself_ = false;
    int windowedX_ = 0, windowedY_ = 0, windowedW_ = 0, windowedH_ = 0;
};

// Whether the window's display has a running window manager that does full screen (on X11: a manager
// that names itself on the root window and lists the full-screen state). True where SDL's video
// system is not X11.
bool windowManagerDoesFullScreen(SDL_Window* window);

} // namespace eng
