#pragma once
// Label: text in a TrueType font file or a system font by name.
//
// A font that is not found falls back to a free font of the system (DejaVu Sans), with one log line.
// Sizes are design points. With dimensions, the text wraps at their width and is aligned inside them;
// without, the label is as large as its text. The text is drawn once into a picture whenever it or its
// style changes, and the node's colour and opacity tint it like any sprite.
#include "engine/render/Sprite.h"

#include <string>

namespace eng {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

struct LabelDef {
    std::string text;
    std::string font; // a .ttf file name, or a system font name
    float fontSize = 24;
    Size dimensions; // 0 × 0: as large as the text
    TextHAlignment hAlignment = TextHAlignment::Left;
    TextVAlignment vAlignment = TextVAlignment::Top;
    Color3B textColor = Color3B::white();
    bool bold = false;
    float outlineWidth = 0;
    Color3B outlineColor = Color3B::black();
};

class Label : public Sprite {
  public:
    explicit Label(LabelDef def = {});
    static Ptr<Label> createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                    Size dimensions = {}, TextHAlignment h = TextHAlignment::Left,
                                    TextVAlignment v = TextVAlignment::Top);
    static Ptr<Label> createWithSystemFont(const std::string& text, const std::string& fontName,
                                           float fontSize, Size dimensions = {},
                                           TextHAlignment h = TextHAlignment::Left,
                                           TextVAlignment v = TextVAlignment::Top);

    void setString(const std::string& text);
    const std::string& getString() const { return def_.text; }
    void setTextColor(Color3B color);
    void enableOutline(Color3B color, float width);
    void enableBold();
    void setDimensions(Size size);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    const LabelDef& getDef() const { return def_; }

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color) override;

  private:
    // Renders the text again into the label's picture; the content size follows it.
    void rebuild();
    LabelDef def_;
};

} // namespace eng
