/*
 * Turns a LabelDef into a texture. Setters change def_ and call rebuild(), which gets a font from
 * the shared cache, renders the text with its outline into an SDL surface, places that on a canvas
 * of the label's size and makes a texture of the pixels. Drawing is then plain sprite drawing. The
 * font handle is shared with other labels, so settings made on it must be set or restored at each
 * use.
 */
#include "engine/render/Label.h"

#include "engine/core/Log.h"
#include "engine/render/FontCache.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Graphics.h"

#include <SDL.h>

#include <cmath>
#include <cstring>

namespace eng {

namespace {
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

SDL_Color opaque(Color3B c) {
    return {c.r, c.g, c.b, 255};
}

int wrappedAlign(TextHAlignment h) {
    switch (h) {
    case TextHAlignment::Center:
        return TTF_WRAPPED_ALIGN_CENTER;
    case TextHAlignment::Right:
        return TTF_WRAPPED_ALIGN_RIGHT;
    default:
        return TTF_WRAPPED_ALIGN_LEFT;
    }
}

Surface renderText(TTF_Font* font, const LabelDef& def, SDL_Color color, int outline) {
    TTF_SetFontOutline(font, outline);
    // A width of 0 makes SDL_ttf break lines at newlines only.
    auto wrap = static_cast<Uint32>(std::max(0.0f, def.dimensions.width));
    Surface rendered(TTF_RenderUTF8_Blended_Wrapped(font, def.text.c_str(), color, wrap));
    // The handle is cached and shared, so an outline left on it would show up in the next text
    // rendered with it.
    TTF_SetFontOutline(font, 0);
    if (!rendered)
        return nullptr;
    // RGBA32 keeps the bytes in the order R, G, B, A on any machine, so rebuild() can copy rows as
    // they are.
    return Surface(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// The text with its outline behind it, as one RGBA picture.
Surface renderStyled(TTF_Font* font, const LabelDef& def) {
    // Rounded to whole pixels: 0.4 gives no outline, 0.5 gives one pixel.
    int outline = static_cast<int>(std::lround(std::max(0.0f, def.outlineWidth)));
    Surface text = renderText(font, def, opaque(def.textColor), 0);
    if (!text || outline == 0)
        return text;
    Surface under = renderText(font, def, opaque(def.outlineColor), outline);
    if (!under)
        return text;
    SDL_SetSurfaceBlendMode(text.get(), SDL_BLENDMODE_BLEND);
    // The outlined picture is larger by the outline on each side, so with an outline of 2 the text
    // goes to (2, 2) to sit centred on it.
    SDL_Rect at{outline, outline, text->w, text->h};
    SDL_BlitSurface(text.get(), nullptr, under.get(), &at);
    return under;
}

// Finds where content starts within the room: 120 used of 200 gives 0 at the start, 40 centred and
// 80 at the end. Content larger than the room gives a negative offset, as -15 for 130 centred in
// 100, and the blit clips the overhang.
int alignedOffset(int room, int used, bool start, bool centre) {
    if (start)
        return 0;
    return centre ? (room - used) / 2 : room - used;
}
} // namespace

Label::Label(LabelDef def) : def_(std::move(def)) {
    rebuild();
}

Ptr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                Size dimensions, TextHAlignment h, TextVAlignment v) {
    LabelDef def;
    def.text = text;
    def.font = fontFile;
    def.fontSize = fontSize;
    def.dimensions = dimensions;
    def.hAlignment = h;
    def.vAlignment = v;
    return make<Label>(std::move(def));
}

Ptr<Label> Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       Size dimensions, TextHAlignment h, TextVAlignment v) {
    return createWithTTF(text, fontName, fontSize, dimensions, h, v);
}

void Label::setString(const std::string& text) {
    if (text == def_.text)
        return;
    def_.text = text;
    rebuild();
}

void Label::setTextColor(Color3B color) {
    def_.textColor = color;
    rebuild();
}

void Label::enableOutline(Color3B color, float width) {
    def_.outlineColor = color;
    def_.outlineWidth = width;
    rebuild();
}

void Label::enableBold() {
    def_.bold = true;
    rebuild();
}

void Label::setDimensions(Size size) {
    def_.dimensions = size;
    rebuild();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    def_.hAlignment = h;
    def_.vAlignment = v;
    rebuild();
}

void Label::rebuild() {
    Size box = def_.dimensions;
    TTF_Font* font = nullptr;
    // With no engine, or a size that rounds to 0 or less, font stays null and the label keeps only
    // its box size.
    if (Services::current())
        font =
            Graphics::get().fonts().font(def_.font, static_cast<int>(std::lround(def_.fontSize)), def_.bold);
    Surface text;
    if (font && !def_.text.empty()) {
        TTF_SetFontWrappedAlign(font, wrappedAlign(def_.hAlignment));
        text = renderStyled(font, def_);
    }
    if (!text) {
        setTexture(Ptr<Texture>());
        setContentSize({std::max(0.0f, box.width), std::max(0.0f, box.height)});
        return;
    }
    // Each side is decided alone: 200 by 0 wraps at 200 and grows as tall as the text.
    int width = box.width > 0 ? static_cast<int>(std::lround(box.width)) : text->w;
    int height = box.height > 0 ? static_cast<int>(std::lround(box.height)) : text->h;
    Surface canvas(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!canvas) {
        setTexture(Ptr<Texture>());
        return;
    }
    SDL_FillRect(canvas.get(), nullptr, 0);
    // Copies colour and alpha unchanged. Blending onto the transparent canvas would darken soft
    // edges: white at alpha 128 would land as grey 128.
    SDL_SetSurfaceBlendMode(text.get(), SDL_BLENDMODE_NONE);
    SDL_Rect at{alignedOffset(width, text->w, def_.hAlignment == TextHAlignment::Left,
                              def_.hAlignment == TextHAlignment::Center),
                alignedOffset(height, text->h, def_.vAlignment == TextVAlignment::Top,
                              def_.vAlignment == TextVAlignment::Center),
                text->w, text->h};
    SDL_BlitSurface(text.get(), nullptr, canvas.get(), &at);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    SDL_LockSurface(canvas.get());
    // Rows are copied singly because a surface's pitch may exceed width * 4, while the pixels
    // vector is tightly packed.
    for (int y = 0; y < height; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * static_cast<size_t>(width) * 4],
                    static_cast<const uint8_t*>(canvas->pixels) + static_cast<size_t>(canvas->pitch) * y,
                    static_cast<size_t>(width) * 4);
    SDL_UnlockSurface(canvas.get());
    setTexture(Texture::createFromPixels(pixels.data(), width, height));
}

void Label::draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color) {
    Sprite::draw(renderer, world, opacity, color);
}

} // namespace eng
