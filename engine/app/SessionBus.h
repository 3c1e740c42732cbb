#pragma once
// SessionBus: while the window opens, the video system's first look for a desktop session bus (the
// screensaver, the input methods) may find none and start one of its own, a helper program that
// outlives the game. The game starts no such thing: where no session bus is set, the look is pointed
// at an address that is none, fails at once, and is not tried again. The environment is as it was
// afterwards, so a browser the game opens still finds a bus the desktop gives it later.
namespace eng {

class NoSessionBusLaunch {
  public:
    NoSessionBusLaunch();
    ~NoSessionBusLaunch();
    NoSessionBusLaunch(const NoSessionBusLaunch&) = delete;
    NoSessionBusLaunch& operator=(const NoSessionBusLaunch&) = delete;

  private:
    bool set_ = false;
};

} // namespace eng
