/*
 * Fonts are opened on demand and stay open until the cache is destroyed. font turns a name into a
 * path through resolve, then looks for that path, boldness and size among the open fonts before
 * opening the file. The constructor settles ready_ once; while it is false, font returns null and
 * the destructor makes no library call.
 */
#include "engine/render/FontCache.h"

#include "engine/render/FontLibrary.h"

#include "engine/core/Assets.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"

#include <sys/stat.h>

namespace eng {

namespace {
constexpr const char* kFallbackRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFallbackBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

bool isFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The font library reads a font as it draws: it gets a stream of a file checked like every other.
TTF_Font* openFont(const std::string& path, int pixelSize, std::string& error) {
    SDL_RWops* stream = openOutsideStream(path, FileKind::Font, error);
    if (!stream)
        return nullptr;
    // The 1 hands the stream to the library, which closes it even when opening fails.
    TTF_Font* font = TTF_OpenFontRW(stream, 1, pixelSize);
    if (!font)
        error = TTF_GetError();
    return font;
}
} // namespace

FontCache::FontCache() {
    if (!fontLibraryReady())
        return; // said once by the library
    ready_ = TTF_Init() == 0;
    if (!ready_)
        log::error("Label", "the font library cannot start: ", TTF_GetError(), "; text will not show");
}

FontCache::~FontCache() {
    if (!ready_)
        return;
    // Fonts must be closed before TTF_Quit shuts down the library they depend on.
    for (auto& entry : fonts_)
        TTF_CloseFont(entry.second);
    TTF_Quit();
}

std::string FontCache::resolve(const std::string& name, bool bold) {
    if (!name.empty()) {
        Services* engine = Services::current();
        std::string path = engine ? engine->assets().fullPath(name) : "";
        // Only a name without a dot gets the suffix, so "Arial" is also tried as "Arial.ttf".
        if (path.empty() && engine && name.find('.') == std::string::npos)
            path = engine->assets().fullPath(name + ".ttf");
        if (path.empty() && name[0] == '/' && isFile(name))
            path = name;
        if (!path.empty())
            return path;
    }
    std::string fallback = bold && isFile(kFallbackBold) ? kFallbackBold : kFallbackRegular;
    if (!name.empty() && reported_.insert(name).second)
        log::info("Label", "font ", name, " not found; using ", fallback);
    return isFile(fallback) ? fallback : "";
}

TTF_Font* FontCache::font(const std::string& name, int pixelSize, bool bold) {
    if (!ready_ || pixelSize <= 0)
        return nullptr;
    std::string path = resolve(name, bold);
    if (path.empty())
        return nullptr;
    // Style is set on the open font itself, so bold and regular uses of one file need separate
    // entries.
    auto key = std::make_pair(path + (bold ? "#bold" : ""), pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end())
        return it->second;
    std::string error;
    TTF_Font* opened = openFont(path, pixelSize, error);
    if (!opened) {
        // A failure is not cached: later calls try the file again, but the warning appears once
        // per path.
        if (reported_.insert(path).second)
            log::warn("Label", "cannot open the font ", path, ": ", error);
        return nullptr;
    }
    // The bold fallback file already has bold shapes, so styling it would thicken them twice.
    if (bold && path != kFallbackBold)
        TTF_SetFontStyle(opened, TTF_STYLE_BOLD);
    fonts_.emplace(key, opened);
    return opened;
}

} // namespace eng
