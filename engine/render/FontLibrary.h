#pragma once
// The font library, opened the first time a font is asked for (see SharedLibrary). Code that draws
// text includes this header instead of SDL_ttf.h alone: the library's functions are then called
// through the pointers found when it was opened, under their usual names. fontLibraryReady() must
// have answered true before any of them is called.
#include <SDL_ttf.h>

namespace eng {

struct FontFunctions {
    decltype(&::TTF_Init) Init;
    decltype(&::TTF_Quit) Quit;
    decltype(&::TTF_OpenFont) OpenFont;
    decltype(&::TTF_OpenFontRW) OpenFontRW;
    decltype(&::TTF_CloseFont) CloseFont;
    decltype(&::TTF_SetFontStyle) SetFontStyle;
    decltype(&::TTF_SetFontOutline) SetFontOutline;
    decltype(&::TTF_SetFontWrappedAlign) SetFontWrappedAlign;
    decltype(&::TTF_RenderUTF8_Blended_Wrapped) RenderUTF8_Blended_Wrapped;
};

// Opens the library once (thread-safe); false, with one log line, when it cannot be had.
bool fontLibraryReady();
const FontFunctions& fontFunctions();

} // namespace eng

#define TTF_Init (::eng::fontFunctions().Init)
#define TTF_Quit (::eng::fontFunctions().Quit)
#define TTF_OpenFont (::eng::fontFunctions().OpenFont)
#define TTF_OpenFontRW (::eng::fontFunctions().OpenFontRW)
#define TTF_CloseFont (::eng::fontFunctions().CloseFont)
#define TTF_SetFontStyle (::eng::fontFunctions().SetFontStyle)
#define TTF_SetFontOutline (::eng::fontFunctions().SetFontOutline)
#define TTF_SetFontWrappedAlign (::eng::fontFunctions().SetFontWrappedAlign)
#define TTF_RenderUTF8_Blended_Wrapped (::eng::fontFunctions().RenderUTF8_Blended_Wrapped)
