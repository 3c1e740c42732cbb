// The font library in the browser: there is no dynamic loader, so the library is linked into the
// program and its functions are known from the start.
#include "engine/render/FontLibrary.h"

#undef TTF_Init
#undef TTF_Quit
#undef TTF_OpenFont
#undef TTF_OpenFontRW
#undef TTF_CloseFont
#undef TTF_SetFontStyle
#undef TTF_SetFontOutline
#undef TTF_SetFontWrappedAlign
#undef TTF_RenderUTF8_Blended_Wrapped

namespace eng {

bool fontLibraryReady() {
    return true;
}

const FontFunctions& fontFunctions() {
    static const FontFunctions linked{TTF_Init,
                                      TTF_Quit,
                                      TTF_OpenFont,
                                      TTF_OpenFontRW,
                                      TTF_CloseFont,
                                      TTF_SetFontStyle,
                                      TTF_SetFontOutline,
                                      TTF_SetFontWrappedAlign,
                                      TTF_RenderUTF8_Blended_Wrapped};
    return linked;
}

} // namespace eng
