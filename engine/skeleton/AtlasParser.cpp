/*
 * Turns atlas text into pages and regions in one pass over its lines. A blank line ends a page,
 * the next line names a new one, and after that a line without a colon starts a region while "key:
 * value" lines fill the page header or the open region. Values gather in a RegionDraft, which is
 * checked only when the region closes, so its keys may come in any order. A bad region costs a
 * note; the result has an error only when no page or no region is left.
 */
#include "engine/skeleton/SkeletonData.h"

#include <cerrno>
#include <cstdlib>

namespace eng {

namespace {

// Pictures larger than this are no atlas pages of ours; it also keeps the arithmetic in int range.
constexpr long kMaxPixels = 1 << 16;

// Stripping '\r' lets files with Windows line ends parse alike. The result is a view into the same
// text, valid only as long as that text.
std::string_view trim(std::string_view s) {
    size_t begin = s.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos)
        return {};
    size_t end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

bool parseInt(std::string_view text, int& out) {
    std::string s(trim(text));
    if (s.empty())
        return false;
    // strtol sets errno on overflow but does not clear it on success, so an old error would reject
    // a good number.
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(s.c_str(), &end, 10);
    // The whole text must be the number: "12px" fails, as does 65537, while 65536 passes. Negative
    // values pass here because offsets may have them; finishRegion refuses them for position and
    // size.
    if (errno != 0 || end != s.c_str() + s.size() || value < -kMaxPixels || value > kMaxPixels)
        return false;
    out = static_cast<int>(value);
    return true;
}

// "a, b" into two ints.
bool parsePair(std::string_view text, int& a, int& b) {
    size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return false;
    // Only the first comma splits, so "1, 2, 3" fails on its second half "2, 3". On failure a may
    // already be changed.
    return parseInt(text.substr(0, comma), a) && parseInt(text.substr(comma + 1), b);
}

bool parseBool(std::string_view text, bool& out) {
    std::string_view v = trim(text);
    // Rotation may be written as a word or in degrees; another angle such as 180 is refused, which
    // drops the region.
    if (v == "true" || v == "90") {
        out = true;
        return true;
    }
    if (v == "false" || v == "0") {
        out = false;
        return true;
    }
    return false;
}

// A region while its lines are being read. Once set, bad stays set, even if a later line gives the
// same key correctly.
struct RegionDraft {
    AtlasRegion region;
    bool hasSize = false, hasXy = false, hasOrig = false;
    bool bad = false;
};

void readRegionLine(RegionDraft& draft, std::string_view key, std::string_view value) {
    AtlasRegion& r = draft.region;
    bool ok = true;
    if (key == "xy") {
        ok = parsePair(value, r.x, r.y);
        draft.hasXy = ok;
    } else if (key == "size") {
        ok = parsePair(value, r.width, r.height);
        draft.hasSize = ok;
    } else if (key == "orig") {
        ok = parsePair(value, r.origWidth, r.origHeight);
        draft.hasOrig = ok;
    } else if (key == "offset") {
        ok = parsePair(value, r.offsetX, r.offsetY);
    } else if (key == "rotate") {
        ok = parseBool(value, r.rotated);
    }
    // Other keys (index, split, pad, bounds) carry nothing the runtime uses.
    if (!ok)
        draft.bad = true;
}

void readPageLine(AtlasPage& page, std::string_view key, std::string_view value) {
    if (key == "size") {
        // Read into locals so that a half-read or non-positive size leaves the page at 0 x 0,
        // which finishRegion takes as unknown and does not check against.
        int w = 0, h = 0;
        if (parsePair(value, w, h) && w > 0 && h > 0) {
            page.width = w;
            page.height = h;
        }
    } else if (key == "pma") {
        parseBool(value, page.premultiplied);
    }
    // format, filter and repeat are the renderer's business; unknown header lines are ignored.
}

// Checks the region; a page of known size must hold it.
bool finishRegion(RegionDraft& draft, const AtlasPage& page) {
    AtlasRegion& r = draft.region;
    if (draft.bad || !draft.hasXy || !draft.hasSize || r.width <= 0 || r.height <= 0 || r.x < 0 || r.y < 0)
        return false;
    // A turned picture swaps its sides on the page: 30 x 50 at (100, 100) reaches to x 150 and y
    // 130.
    int wide = r.rotated ? r.height : r.width, high = r.rotated ? r.width : r.height;
    if (page.width > 0 && (r.x + wide > page.width || r.y + high > page.height))
        return false;
    // Without a usable orig the picture counts as untrimmed; this also keeps both sizes above zero
    // for drawRegion, which divides by them.
    if (!draft.hasOrig || r.origWidth <= 0 || r.origHeight <= 0) {
        r.origWidth = r.width;
        r.origHeight = r.height;
    }
    return true;
}

} // namespace

int AtlasData::findRegion(std::string_view wanted) const {
    for (size_t i = 0; i < regions.size(); ++i) {
        // With duplicate names the first region in the file wins.
        if (regions[i].name == wanted)
            return static_cast<int>(i);
    }
    return -1;
}

AtlasParseResult parseAtlas(std::string_view text) {
    AtlasParseResult result;
    AtlasData& atlas = result.atlas;
    enum class Expect { Page, PageHeader, Region } expect = Expect::Page;
    RegionDraft draft;
    bool inRegion = false;
    auto closeRegion = [&] {
        // Makes closing twice harmless, so every place that may end a region can simply call it.
        if (!inRegion)
            return;
        if (finishRegion(draft, atlas.pages[draft.region.page]))
            atlas.regions.push_back(draft.region);
        else
            result.notes.push_back("unreadable region " + draft.region.name);
        inRegion = false;
    };

    size_t pos = 0;
    // The <= gives text ending in a newline, or empty text, one last empty line; pos then becomes
    // size + 1 and the loop ends.
    while (pos <= text.size()) {
        size_t newline = text.find('\n', pos);
        if (newline == std::string_view::npos)
            newline = text.size();
        std::string_view raw = text.substr(pos, newline - pos);
        pos = newline + 1;
        std::string_view line = trim(raw);
        if (line.empty()) {
            closeRegion();
            expect = Expect::Page;
            continue;
        }
        // Tested before the colon, so a page name may contain one.
        if (expect == Expect::Page) {
            atlas.pages.push_back({std::string(line), std::string(line), 0, 0, false});
            expect = Expect::PageHeader;
            continue;
        }
        size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            closeRegion();
            draft = RegionDraft{};
            draft.region.name = std::string(line);
            // A page exists by now, since Expect::Page consumes the first non-blank line, so the
            // index is at least 0.
            draft.region.page = static_cast<int>(atlas.pages.size()) - 1;
            inRegion = true;
            expect = Expect::Region;
            continue;
        }
        std::string_view key = trim(line.substr(0, colon));
        std::string_view value = trim(line.substr(colon + 1));
        if (expect == Expect::PageHeader)
            readPageLine(atlas.pages.back(), key, value);
        else
            readRegionLine(draft, key, value);
    }
    // Closes the last region when the text ends without a newline.
    closeRegion();

    if (atlas.pages.empty())
        result.error = "the atlas names no page picture";
    else if (atlas.regions.empty())
        result.error =
            result.notes.empty() ? "the atlas has no regions" : "no region of the atlas is readable";
    return result;
}

} // namespace eng
