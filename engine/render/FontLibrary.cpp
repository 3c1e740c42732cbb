/*
 * One static object opens the font library on the first call to either public function, and its
 * constructor fills the function table. After a failed load or lookup the table holds null
 * pointers, which is why callers check fontLibraryReady first.
 */
#include "engine/render/FontLibrary.h"

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"

namespace eng {

namespace {
struct LoadedFonts {
    SharedLibrary library{"libSDL2_ttf-2.0.so.0", "libSDL2_ttf.so"};
    FontFunctions functions{};
    LoadedFonts() {
        FontFunctions& f = functions;
        library.find(f.Init, "TTF_Init");
        library.find(f.Quit, "TTF_Quit");
        library.find(f.OpenFont, "TTF_OpenFont");
        library.find(f.OpenFontRW, "TTF_OpenFontRW");
        library.find(f.CloseFont, "TTF_CloseFont");
        library.find(f.SetFontStyle, "TTF_SetFontStyle");
        library.find(f.SetFontOutline, "TTF_SetFontOutline");
        library.find(f.SetFontWrappedAlign, "TTF_SetFontWrappedAlign");
        library.find(f.RenderUTF8_Blended_Wrapped, "TTF_RenderUTF8_Blended_Wrapped");
        // A single missing function makes the library count as incomplete, and only the first
        // problem met is kept for this message.
        if (!library.complete())
            log::error("Label", "the font library: ", library.problem(), "; text will not show");
    }
};

const LoadedFonts& loadedFonts() {
    static const LoadedFonts loaded;
    return loaded;
}
} // namespace

bool fontLibraryReady() {
    return loadedFonts().library.complete();
}

const FontFunctions& fontFunctions() {
    return loadedFonts().functions;
}

} // namespace eng
