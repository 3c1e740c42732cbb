/*
 * Runs the desktop front end inside a web page, where the browser calls for each turn and the
 * program keeps no loop of its own. start() connects the engine to the page and hands `this` to
 * the browser's callbacks, so the object must outlive that call. Each turn first takes in pack
 * files that have arrived, then runs the desktop's turn, and spends what is left of the time
 * budget decoding pictures.
 */
#include "engine/app/BrowserApp.h"

#include "engine/app/Engine.h"
#include "engine/app/PageAddress.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <filesystem>

namespace eng {

namespace {
constexpr int kTurnsBetweenStorageLooks = 15; // a quarter of a second

// True means the page was asked to open the address; the result of window.open is not looked at.
bool openInPage(const std::string& url, const std::string& siteFolder) {
    std::string address = pageAddressFor(url, siteFolder);
    if (address.empty()) {
        log::warn("Browser", "not opening \"", url, "\": only web addresses and the site's pages are opened");
        return false;
    }
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, address.c_str());
    return true;
}
} // namespace

// The lambda reads options_, so options_ must be declared before desktop_ in the class: members
// are initialised in order of declaration. Focus is kept from deciding the foreground because
// start() ties that to the page's visibility.
BrowserApp::BrowserApp(Application& app, BrowserOptions options)
    : options_(std::move(options)), desktop_(app, [this] {
          DesktopOptions desktop = options_.desktop;
          desktop.focusIsForeground = false;
          return desktop;
      }()) {}

int BrowserApp::start() {
    if (!desktop_.begin())
        return 1;
    std::string site = options_.siteFolder;
    Engine::get().setUrlOpener([site](const std::string& url) { return openInPage(url, site); });
    // A page without packPartIn answers 1, so the part counts as loaded.
    Engine::get().setPackPartLoader([](const std::string& part) {
        return EM_ASM_INT({ return Module.packPartIn ? Module.packPartIn(UTF8ToString($0)) : 1; },
                          part.c_str()) != 0;
    });
    fitToPage();
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false,
                                   [](int, const EmscriptenUiEvent*, void* self) {
                                       static_cast<BrowserApp*>(self)->fitToPage();
                                       return EM_FALSE;
                                   });
    emscripten_set_visibilitychange_callback(
        this, false, [](int, const EmscriptenVisibilityChangeEvent* event, void* self) {
            static_cast<BrowserApp*>(self)->desktop_.setBackground(event->hidden != 0);
            return EM_FALSE;
        });
    // A rate of 0 follows the browser's own frame requests, and the last 0 makes this call return
    // at once, so start() ends while the turns go on.
    emscripten_set_main_loop_arg(&BrowserApp::frame, this, 0, 0);
    return 0;
}

void BrowserApp::frame(void* self) {
    static_cast<BrowserApp*>(self)->turn();
}

void BrowserApp::turn() {
    double started = emscripten_get_now();
    // Read and cleared in one script call, so several arrivals since the last turn cost one
    // refresh; `| 0` turns an unset counter into 0.
    if (EM_ASM_INT({
            var arrived = Module.filesArrived | 0;
            Module.filesArrived = 0;
            return arrived;
        }))
        Engine::get().assets().refresh(); // a part of the pack came in
    desktop_.turn();
    if (relayoutNextTurn_) {
        relayoutNextTurn_ = false;
        desktop_.relayout();
    }
    TextureCache& textures = Engine::get().extension<Graphics>().textures();
    // The budget counts from the start of the turn: with 10 ms allowed and 7 used, decoding may
    // begin for 3 more. The last picture may overrun.
    while (emscripten_get_now() - started < options_.frameBudgetMs && textures.decodeWaitingPicture()) {
    }
    if (++turns_ % kTurnsBetweenStorageLooks == 0)
        keepWrittenFiles();
}

void BrowserApp::fitToPage() {
    int width = EM_ASM_INT({ return window.innerWidth; });
    int height = EM_ASM_INT({ return window.innerHeight; });
    if (width <= 0 || height <= 0 || !desktop_.window())
        return;
    // The canvas is sized in the page's points by its style, in pixels (points × the device's pixel
    // ratio) by SDL; the design area is fitted again once SDL has seen the new size.
    EM_ASM(
        {
            Module.canvas.style.width = $0 + "px";
            Module.canvas.style.height = $1 + "px";
        },
        width, height);
    SDL_SetWindowSize(desktop_.window(), width, height);
    desktop_.relayout();
    relayoutNextTurn_ = true;
}

// Names, sizes and times of the kept folder's files: a change means a write to keep.
void BrowserApp::keepWrittenFiles() {
    namespace fs = std::filesystem;
    if (options_.keptFolder.empty())
        return;
    std::string signature;
    std::error_code error;
    for (fs::recursive_directory_iterator it(options_.keptFolder, error), end; !error && it != end;
         it.increment(error)) {
        // Kept apart from `error`, so one unreadable file does not end the walk.
        std::error_code ignored;
        if (!it->is_regular_file(ignored))
            continue;
        auto written = fs::last_write_time(it->path(), ignored).time_since_epoch().count();
        signature += it->path().string() + ":" + std::to_string(it->file_size(ignored)) + ":" +
                     std::to_string(static_cast<long long>(written)) + "\n";
    }
    if (signature == keptSignature_)
        return;
    keptSignature_ = std::move(signature);
    EM_ASM({
        if (Module.keepFiles)
            Module.keepFiles();
    });
}

} // namespace eng
