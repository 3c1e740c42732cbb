#pragma once
// FontCache: open TrueType fonts by file (or system font name) and size.
//
// A font file is looked up in the asset pack, then as a path; a name that finds no file (a system
// font name such as "Arial") falls back to DejaVu Sans of the system, bold or not, with one log line
// per name. The fonts close with the cache.
#include <map>
#include <set>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace eng {

class FontCache {
  public:
    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The font at a pixel size, or null when not even the fallback can be opened.
    TTF_Font* font(const std::string& name, int pixelSize, bool bold);
    // The file a font name resolves to ("" when none).
    std::string resolve(const std::string& name, bool bold);

  private:
    bool ready_ = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::set<std::string> reported_;
};

} // namespace eng
