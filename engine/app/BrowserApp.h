#pragma once
// BrowserApp: the game in a web page, on the desktop window's loop (DesktopApp), turned by the
// browser: one turn per animation frame, never a loop of its own.
//
// The canvas fills the page and follows its size (resizing, rotation); the design area keeps its
// shape inside it with the letterbox's bars. A hidden page (another tab, a locked tablet) sends the
// game to the background, as a minimised window does; the focus alone does not. Pictures that wait
// to be decoded are decoded after each frame, as many as the frame's time leaves room for.
//
// The page may bring files into the pack while the game runs (Module.filesArrived set): the pack is
// looked at again before the next turn; the game asks whether a part is in (Module.packPartIn), which
// brings that part ahead of the others. Files written under the kept folder (settings, the candy picture) are
// copied into the browser's own storage soon after they change, through the page's Module.keepFiles(). Web
// addresses open in a new tab; a file:// address of a page in the site's own folder opens that page of the
// site.
#include "engine/app/DesktopApp.h"

#include <string>

namespace eng {

struct BrowserOptions {
    DesktopOptions desktop;
    std::string keptFolder;    // written files here are kept in the browser's storage
    std::string siteFolder;    // the folder that stands for the site itself in file:// addresses
    double frameBudgetMs = 12; // a turn plus the pictures decoded after it
};

class BrowserApp {
  public:
    BrowserApp(Application& app, BrowserOptions options);
    BrowserApp(const BrowserApp&) = delete;
    BrowserApp& operator=(const BrowserApp&) = delete;

    // Opens the canvas, launches the game and hands the turns to the browser; returns at once (the
    // page goes on running the game). Non-zero when the game cannot start.
    int start();

  private:
    static void frame(void* self);
    void turn();
    void fitToPage();
    void keepWrittenFiles();

    BrowserOptions options_;
    DesktopApp desktop_;
    long long turns_ = 0;
    bool relayoutNextTurn_ = false;
    std::string keptSignature_;
};

} // namespace eng
