// The default asset pack against the game: every asset name the game's sources quote is in the
// catalogue, and every catalogue entry is in the generated pack and loads.
#include "engine/audio/Mp3Info.h"
#include "tools/assets/Catalogue.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using namespace lv::assets;

namespace {

// Both folders come from the build as macros: the generated pack to test, and the root of the
// sources whose literals are searched.
const std::string kPack = LV_ASSET_DIR;
const std::string kSource = LV_SOURCE_DIR;

// The contents of the ordinary string literals of a C++ source; comments, character literals and raw
// strings are skipped, escapes are decoded.
std::vector<std::string> stringLiterals(const std::string& code) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < code.size(); ++i) {
        char c = code[i];
        if (c == '/' && i + 1 < code.size() && code[i + 1] == '/') {
            // Moves to the line's end, and the loop's own step goes past it. A comment on a last
            // line without a line break ends the scan.
            i = code.find('\n', i);
            if (i == std::string::npos)
                break;
        } else if (c == '/' && i + 1 < code.size() && code[i + 1] == '*') {
            i = code.find("*/", i + 2);
            if (i == std::string::npos)
                break;
            ++i;
        } else if (c == '\'') {
            // A quote inside a character literal, as in '"', must not open a string, or everything
            // after it would be read inside out. An escaped character is stepped over, so '\''
            // does not end early.
            for (++i; i < code.size() && code[i] != '\''; ++i)
                if (code[i] == '\\')
                    ++i;
        } else if (c == 'R' && i + 1 < code.size() && code[i + 1] == '"') {
            std::size_t open = code.find('(', i);
            if (open == std::string::npos)
                break;
            // The delimiter sits between the quote and the bracket. For R"x(raw)x" it is x, so the
            // literal ends at )x" and quotes inside it do not count.
            std::string close = ")" + code.substr(i + 2, open - i - 2) + "\"";
            i = code.find(close, open);
            if (i == std::string::npos)
                break;
            // Stops on the closing quote itself; the loop then steps past it, so it cannot open a
            // new string.
            i += close.size() - 1;
        } else if (c == '"') {
            std::string s;
            for (++i; i < code.size() && code[i] != '"'; ++i) {
                if (code[i] == '\\' && i + 1 < code.size()) {
                    // Takes the character after the backslash, so an escaped quote joins the text
                    // instead of ending it: say \"hi\" becomes say "hi".
                    char e = code[++i];
                    s += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                } else {
                    s += code[i];
                }
            }
            out.push_back(s);
        }
    }
    return out;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A literal that names an asset file or a name format: it ends with an asset extension and has a
// name before it (".png" alone is an extension test, not a name). Assets go by bare names; a literal
// with a folder in it is a path the game writes (screenshots, the saved candy).
bool isAssetName(const std::string& s) {
    if (s.find('/') != std::string::npos)
        return false;
    for (const char* ext : {".png", ".mp3", ".json", ".atlas", ".plist", ".ttf"})
        if (endsWith(s, ext) && s.size() > std::string(ext).size() && s[0] != '.')
            return true;
    return false;
}

// A file that cannot be opened gives an empty string, not an error, so the callers notice it by
// what they fail to find in the text.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string packPath(const std::string& rel) {
    return kPack + "/" + rel;
}

} // namespace

TEST(AssetCatalogue, FindsLiteralsInCode) {
    std::string code = R"code(
        // "Commented.png" is not a literal
        auto a = createSprite(this, "Ls_Dice_Anim1.png", 1, 2); /* "Block.png" */
        char q = '"'; auto b = "say \"hi\"";
        auto f = fmt("Ls_Dice_Anim%d.png", n); auto r = R"x("raw.png")x"; auto e = ".png";
        auto shot = "/frame-%06d.png";
    )code";
    // Of the sample's literals two survive. The commented and raw ones never reach the list, while
    // the sentence, the bare extension and the path with a slash are dropped by isAssetName.
    std::vector<std::string> names;
    for (const auto& s : stringLiterals(code))
        if (isAssetName(s))
            names.push_back(s);
    EXPECT_EQ(names, (std::vector<std::string>{"Ls_Dice_Anim1.png", "Ls_Dice_Anim%d.png"}));
}

TEST(AssetCatalogue, HoldsEveryNameTheGameQuotes) {
    std::vector<std::string> missing;
    int seen = 0;
    for (const auto& f : fs::recursive_directory_iterator(fs::path(kSource) / "game")) {
        auto ext = f.path().extension();
        if (ext != ".cpp" && ext != ".h")
            continue;
        for (const auto& s : stringLiterals(readFile(f.path()))) {
            if (!isAssetName(s))
                continue;
            ++seen;
            // A literal with a percent sign is a pattern such as Ls_Dice_Anim%d.png and is looked
            // up among the formats; a plain name must be an entry itself.
            bool known = s.find('%') != std::string::npos ? findFormat(s) != nullptr : find(s) != nullptr;
            if (!known)
                missing.push_back(s + "  (" + fs::relative(f.path(), kSource).string() + ")");
        }
    }
    std::ostringstream list;
    for (const auto& m : missing)
        list << "\n  " << m;
    // The misses are gathered first and reported together with their source files, so one run
    // shows the whole list.
    EXPECT_TRUE(missing.empty()) << "asset names quoted in game/ but missing from tools/assets/Catalogue.h "
                                 << "(add them with a recipe):" << list.str();
    RecordProperty("asset_literals_seen", seen);
}

TEST(AssetCatalogue, NamesAreUniqueAndFormatsListKnownNames) {
    std::set<std::string> names;
    // insert reports false for a name already in the set, which is how a duplicate shows.
    for (const auto& e : entries())
        EXPECT_TRUE(names.insert(e.name).second) << "twice in the catalogue: " << e.name;
    for (const auto& f : formats()) {
        EXPECT_FALSE(f.names.empty()) << f.format;
        for (const auto& n : f.names)
            EXPECT_NE(find(n), nullptr) << f.format << " lists unknown " << n;
    }
}

TEST(AssetCatalogue, CoversTheNumberedRangesTheScenesFill) {
    // A format with its first and last number, both included.
    struct Range {
        const char* format;
        int first, last;
    };
    for (Range r : {Range{"Ls_Dice_Anim%d.png", 1, 143}, Range{"Ls_Path_Number%d.png", 1, 100},
                    Range{"Pavan_Chaki_Anim%d.png", 1, 5}, Range{"Phs1_Door_Anim%d.png", 1, 5},
                    Range{"Phs4_Candy%d.png", 1, 5}, Range{"Phs4_Candy%d_White.png", 1, 5},
                    Range{"Phs5_Candy%d.png", 1, 4}, Range{"Phs6_Candy%d.png", 1, 8},
                    Range{"Phs7_Object%d.png", 1, 5}, Range{"Phs7_Object_Front%d.png", 1, 9},
                    Range{"Phs7_Object_Front%d_Yellow.png", 1, 9}, Range{"Phs8_Jug_Anim%d.png", 1, 5},
                    Range{"Phs8_Step%d_Bg.png", 1, 3}, Range{"Phs8_Fruit_Flavor_Popup_Item%d.png", 1, 6},
                    Range{"Phs8_Step4_Fruit_Flavor_Item%d.png", 1, 6},
                    Range{"Phs8_Step4_Hair_Move%d.png", 1, 10}, Range{"Phs8_Step4_Eye_Panel%d.png", 1, 10}}) {
        // Two things must hold: the pattern is known as a format, and each name it expands to is
        // an entry. With v = 143 the first pattern gives Ls_Dice_Anim143.png.
        ASSERT_NE(findFormat(r.format), nullptr) << r.format;
        for (int v = r.first; v <= r.last; ++v) {
            char name[128];
            std::snprintf(name, sizeof name, r.format, v);
            EXPECT_NE(find(name), nullptr) << name;
        }
    }
    // The faces use steps of 24, so the names checked end in 1, 25, 49, 73, 97 and 121.
    for (int face = 1; face <= 6; ++face)
        EXPECT_NE(find("Ls_Small_Numbers" + std::to_string(24 * (face - 1) + 1) + ".png"), nullptr);
    // Each letter needs three pictures and two voices. For b these are Phase3_alpha_b.png,
    // Phase3_alpha_b1.png and Phase3_alpha_b2.png, then b.mp3 and the sentence naming the letter.
    for (char l = 'a'; l <= 'z'; ++l) {
        std::string base = std::string("Phase3_alpha_") + l;
        for (const char* tail : {".png", "1.png", "2.png"})
            EXPECT_NE(find(base + tail), nullptr) << base << tail;
        EXPECT_NE(find(std::string(1, l) + ".mp3"), nullptr);
        EXPECT_NE(find("thats the letter " + std::string(1, l) + ".mp3"), nullptr);
    }
}

TEST(AssetCatalogue, VoicesSpeakMendedSentences) {
    // Keys are file names exactly as the catalogue has them, misspellings included; values are a
    // part of the sentence that must be spoken. Correcting a key here would make the lookup fail.
    const std::map<std::string, std::string> mended = {
        {"Its zuzus turn, Tap on the dice.mp3", "It's Zuzu's turn"},
        {"uh uyh not that one.mp3", "Uh-oh, not that one"},
        {"oh you newed to try again.mp3", "you need to try again"},
        {"Thats the strawberry flavou.mp3", "strawberry flavour"},
        // true to the picture: the letters hang until caught, the pattern's pieces are candies
        {"catch all these letters.mp3", "hanging in the tree"},
        {"All the lollipops are growing in the garden.mp3", "drag the right candy"},
    };
    for (const auto& [file, words] : mended) {
        const Entry* e = find(file);
        ASSERT_NE(e, nullptr) << file;
        EXPECT_NE(e->text.find(words), std::string::npos) << file << " is spoken as \"" << e->text << '"';
    }
    for (const auto& e : entries())
        if (e.kind == Kind::Voice) {
            EXPECT_FALSE(e.text.empty()) << e.name;
        }
}

// Opens the picture and sound libraries once for the whole suite, as every test in it reads the
// same pack and changes nothing in it.
class AssetPack : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        IMG_Init(IMG_INIT_PNG);
        // Has to be set before the audio subsystem starts, since SDL chooses its driver then. The
        // dummy driver lets the mixer open on a machine without sound hardware.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        // True only if both the subsystem and the mixer opened; the second is not tried when the
        // first fails.
        audio_ =
            SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
        if (audio_)
            Mix_Init(MIX_INIT_MP3);
    }
    static void TearDownTestSuite() {
        // Takes things down in the reverse order: the mixer first, if it was opened, and SDL's
        // audio under it afterwards.
        if (audio_) {
            Mix_CloseAudio();
            Mix_Quit();
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        IMG_Quit();
    }
    // Static because the suite's set-up runs without a test object. It tells SoundsDecode whether
    // the mixer can be used.
    static bool audio_;
};
bool AssetPack::audio_ = false;

TEST_F(AssetPack, EveryEntryIsInThePack) {
    for (const auto& e : entries()) {
        // One entry may stand for several files, and each of them is looked for on its own. An
        // atlas is additionally expected under its own name in the skeletons folder.
        for (const auto& f : packFilesOf(e))
            EXPECT_TRUE(fs::exists(packPath(f))) << f << " (for " << e.name << ")";
        if (e.kind == Kind::Atlas) {
            EXPECT_TRUE(fs::exists(packPath("skeletons/" + e.name))) << e.name;
        }
    }
}

TEST_F(AssetPack, StaysWithinItsSizeBudget) {
    // Adds up every regular file below the pack's folder, whether the catalogue knows it or not,
    // so a stray file counts against the budget too.
    std::uintmax_t bytes = 0;
    for (const auto& f : fs::recursive_directory_iterator(kPack))
        if (f.is_regular_file())
            bytes += f.file_size();
    EXPECT_LE(bytes, 60u * 1024 * 1024) << "the default pack must stay within 60 MB";
}

TEST_F(AssetPack, PicturesDecode) {
    for (const auto& e : entries()) {
        if (e.kind != Kind::Picture)
            continue;
        // Loading decodes the whole picture, so a damaged file fails here although its name
        // exists. The assertion stops the test before the null surface could be read.
        SDL_Surface* s = IMG_Load(packPath("images/" + e.name).c_str());
        ASSERT_NE(s, nullptr) << e.name << ": " << IMG_GetError();
        EXPECT_GT(s->w, 0);
        EXPECT_GT(s->h, 0);
        SDL_FreeSurface(s);
    }
}

TEST_F(AssetPack, SoundsDecode) {
    RecordProperty("decoded_by_the_mixer", audio_ ? "yes" : "no (frame headers only)");
    for (const auto& e : entries()) {
        if (e.kind != Kind::Sound && e.kind != Kind::Voice && e.kind != Kind::Music)
            continue;
        std::string path = packPath(std::string(folderOf(e.kind)) + "/" + e.name);
        // Reads the length from the MP3 frames without needing the mixer, so these checks run on
        // every machine.
        eng::Mp3Info info = eng::readMp3File(path);
        EXPECT_TRUE(info.valid) << e.name << " is not an MP3 stream";
        EXPECT_GT(info.seconds, 0.04) << e.name;
        EXPECT_LT(info.seconds, 30.0) << e.name;
        // A limit of zero or below means that the entry has none. Where there is one, a longer
        // recording would lose its end in the scene.
        if (e.maxSeconds > 0) {
            EXPECT_LE(info.seconds, e.maxSeconds)
                << e.name << " is cut off by the scene after " << e.maxSeconds << " s";
        }
        if (!audio_)
            continue; // no audio device even with the dummy driver: the frame check stands
        // Music is opened as a stream and the rest decoded whole into a chunk, two different paths
        // in the mixer. Mix_LoadWAV also reads MP3 despite its name.
        if (e.kind == Kind::Music) {
            Mix_Music* m = Mix_LoadMUS(path.c_str());
            EXPECT_NE(m, nullptr) << e.name << ": " << Mix_GetError();
            if (m)
                Mix_FreeMusic(m);
        } else {
            Mix_Chunk* c = Mix_LoadWAV(path.c_str());
            ASSERT_NE(c, nullptr) << e.name << ": " << Mix_GetError();
            EXPECT_GT(c->alen, 0u) << e.name;
            Mix_FreeChunk(c);
        }
    }
}

namespace {

// One atlas text as far as the tests need it: the picture, the page's size in pixels, and the
// rectangle of each region by name. The size stays 0 x 0 if the text gives none.
struct AtlasPage {
    std::string picture;
    int w = 0, h = 0;
    std::map<std::string, SDL_Rect> regions;
};

// Reads line by line and tells lines apart by indentation and colon. The first unindented line is
// the picture, later ones with a colon are page settings, and those without start a region.
// Indented lines belong to the region started last. For example "hand" followed by "  xy: 4, 6"
// and "  size: 10, 12" gives the region hand the rectangle 4, 6, 10, 12.
AtlasPage readAtlas(const std::string& text) {
    AtlasPage page;
    std::istringstream in(text);
    std::string line, region;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        if (line[0] != ' ') {
            auto colon = line.find(':');
            if (page.picture.empty()) {
                page.picture = line;
            } else if (colon != std::string::npos && region.empty() && line.compare(0, 5, "size:") == 0) {
                // Reads behind the five characters of "size:". This holds only until the first
                // region starts; a region's own size is indented and handled below.
                std::sscanf(line.c_str() + 5, "%d,%d", &page.w, &page.h);
            } else if (colon == std::string::npos) {
                region = line;
                page.regions[region] = {};
            }
            continue;
        }
        auto colon = line.find(':');
        // Cuts the key out between the indentation and the colon: in "  xy: 0, 0" these are
        // positions 2 and 4, which leaves xy. Keys other than xy and size are passed over.
        std::string key = line.substr(line.find_first_not_of(' '), colon - line.find_first_not_of(' '));
        SDL_Rect& r = page.regions[region];
        if (key == "xy")
            std::sscanf(line.c_str() + colon + 1, "%d, %d", &r.x, &r.y);
        if (key == "size")
            std::sscanf(line.c_str() + colon + 1, "%d, %d", &r.w, &r.h);
    }
    return page;
}

// The length is the latest key time in the bone and slot timelines. Keys at 0 and 2.0 give 2.0,
// and a key without a time counts as 0. An animation with neither group, or with keys at 0 alone,
// comes out as 0, which the skeleton test rejects.
double animationDuration(const nlohmann::json& anim) {
    double end = 0;
    for (const char* group : {"bones", "slots"}) {
        if (!anim.contains(group))
            continue;
        for (const auto& [owner, timelines] : anim[group].items())
            for (const auto& [kind, keys] : timelines.items())
                for (const auto& k : keys)
                    end = std::max(end, k.value("time", 0.0));
    }
    return end;
}

} // namespace

// Follows each skeleton from its JSON to the atlas and on to the picture, and checks that every
// name used in one is defined in the next. What the catalogue asks for must be there; extra slots
// or animations are allowed.
TEST_F(AssetPack, SkeletonsHaveTheirAnimationsSlotsAndRegions) {
    for (const auto& e : entries()) {
        if (e.kind != Kind::Skeleton)
            continue;
        SCOPED_TRACE(e.name);
        // Drops the five characters of ".json", so Popup.json leads to Popup.atlas and Popup.png.
        std::string stem = e.name.substr(0, e.name.size() - 5);
        // The last argument turns exceptions off: broken or empty text gives a discarded value,
        // which the next line reports under the skeleton's name.
        nlohmann::json doc = nlohmann::json::parse(readFile(packPath("skeletons/" + e.name)), nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << "not valid JSON";
        AtlasPage atlas = readAtlas(readFile(packPath("skeletons/" + stem + ".atlas")));
        EXPECT_EQ(atlas.picture, stem + ".png");
        SDL_Surface* page = IMG_Load(packPath("images/" + atlas.picture).c_str());
        ASSERT_NE(page, nullptr);
        // Regions are given in pixels of the page, so an atlas whose size differs from the real
        // picture would cut its parts from the wrong places.
        EXPECT_EQ(page->w, atlas.w);
        EXPECT_EQ(page->h, atlas.h);
        SDL_FreeSurface(page);
        for (const auto& [name, r] : atlas.regions) {
            EXPECT_TRUE(r.w > 0 && r.h > 0 && r.x >= 0 && r.y >= 0 && r.x + r.w <= atlas.w &&
                        r.y + r.h <= atlas.h)
                << "region " << name << " lies off its page";
        }

        std::set<std::string> bones;
        for (const auto& b : doc["bones"]) {
            // Bones are listed with parents first. Each name is added only after its own check, so
            // a bone that names itself or a later one as parent fails.
            if (b.contains("parent")) {
                EXPECT_TRUE(bones.count(b["parent"].get<std::string>())) << "parent after child";
            }
            bones.insert(b["name"].get<std::string>());
        }
        std::set<std::string> slots;
        for (const auto& s : doc["slots"]) {
            std::string slot = s["name"];
            slots.insert(slot);
            EXPECT_TRUE(bones.count(s["bone"].get<std::string>())) << slot;
            // A slot may start empty, with no attachment or a null one; otherwise the picture it
            // names must exist under that same slot.
            if (s.contains("attachment") && !s["attachment"].is_null()) {
                EXPECT_TRUE(doc["attachments"][slot].contains(s["attachment"].get<std::string>())) << slot;
            }
        }
        // An attachment may draw a region of another name through its region field; without that
        // field its own name is the region's.
        for (const auto& [slot, pictures] : doc["attachments"].items())
            for (const auto& [name, a] : pictures.items())
                EXPECT_TRUE(atlas.regions.count(a.value("region", name)))
                    << slot << "/" << name << " has no region";
        for (const auto& want : e.slots)
            EXPECT_TRUE(slots.count(want)) << "slot " << want;

        std::vector<std::string> order;
        for (const auto& [name, anim] : doc["animations"].items()) {
            order.push_back(name);
            EXPECT_GT(animationDuration(anim), 0.0) << "animation " << name << " has no length";
        }
        for (const auto& want : e.animations)
            EXPECT_NE(std::find(order.begin(), order.end(), want), order.end()) << "animation " << want;
    }
}

TEST_F(AssetPack, TalkingAnimationsLastAsLongAsTheirLines) {
    nlohmann::json popup = nlohmann::json::parse(readFile(packPath("skeletons/Popup.json")));
    struct Talk {
        const char* animation;
        const char* voice;
        // Seconds from the start of the animation to the start of the voice.
        double startsAfter;
    };
    // The opening run plays its question half a second after the lip-sync starts.
    for (Talk t : {Talk{"Left_To_Right_Lipsing", "Are you ready for the fun.mp3", 0.5},
                   Talk{"Tap_2", "tap_2.mp3", 0}, Talk{"Tap_3", "tap_1.mp3", 0}}) {
        // Both lengths are measured from the files, so a newly recorded voice or a changed
        // animation is noticed here. With a line of 3 s that starts after 0.5 s, the animation
        // must last more than 3.5 s and less than 4.5 s.
        double line = eng::readMp3File(packPath(std::string("sounds/") + t.voice)).seconds;
        double anim = animationDuration(popup["animations"][t.animation]);
        EXPECT_GT(anim, t.startsAfter + line) << t.animation << " ends before " << t.voice;
        EXPECT_LT(anim, t.startsAfter + line + 1.0) << t.animation << " drags on after " << t.voice;
    }
    // These poses have no voice to match and just have to last between one and three seconds, both
    // ends included.
    for (const char* pose : {"Pose_7", "Pose_8", "Pose_9", "Pose_10"}) {
        double d = animationDuration(popup["animations"][pose]);
        EXPECT_GE(d, 1.0) << pose;
        EXPECT_LE(d, 3.0) << pose;
    }
}

// The letter game locks letter taps while the heroine catches one: for the walk time plus Walk1 plus
// Walk3 plus 0.3 s when she walks, Walk3 plus Walk4 plus 0.3 s when she does not. Her praise comes at
// the end of Walk4; a tap that came before it would stop her and her praise with her.
TEST_F(AssetPack, TheLetterCatchEndsWithinItsTapLock) {
    nlohmann::json heroine = nlohmann::json::parse(readFile(packPath("skeletons/Phase_3.json")));
    auto length = [&](const char* name) { return animationDuration(heroine["animations"][name]); };
    const double walk1 = length("Walk1"), walk3 = length("Walk3"), walk4 = length("Walk4");
    // The margin is the 0.3 s of the lock's formula and has to change together with the game's.
    const double frame = 1.0 / 60, margin = 0.3;
    struct Catch {
        const char* how;
        double praiseAt, lockEnds;
    };
    // The walk itself stands on both sides and is left out. In the walking case Walk1 and Walk3
    // cancel too, which leaves Walk4 + 2/60 <= 0.3, so Walk4 may last about 0.267 s at most.
    // Standing, Walk4 is part of the lock, so that case sets no bound on it.
    for (const Catch& c : {Catch{"walking", walk1 + walk3 + walk4, walk1 + walk3 + margin},
                           Catch{"standing", walk3 + walk4, walk3 + walk4 + margin}}) {
        EXPECT_LE(c.praiseAt + 2 * frame, c.lockEnds)
            << "caught " << c.how << ": her praise comes at " << c.praiseAt
            << " s (after the walk), the lock ends at " << c.lockEnds << " s: shorten Walk4";
    }
}

namespace {

// Relative luminance of an sRGB pixel, and the contrast ratio of two luminances.
double luminance(Uint8 r, Uint8 g, Uint8 b) {
    // Undoes the sRGB curve, as light adds up linearly while the stored bytes do not. The results
    // are weighted by channel, green most, and run from 0 for black to 1 for white.
    auto linear = [](Uint8 c) {
        double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}
double contrast(double a, double b) {
    // The order of the arguments does not matter. White on black gives 1.05 / 0.05 = 21, and two
    // equal colours give 1.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

} // namespace

// The white letters stand out 3:1 at least from the ball they are drawn on, all round it.
TEST_F(AssetPack, LettersStandOutFromTheirBalls) {
    for (char l = 'a'; l <= 'z'; ++l) {
        const std::string name = std::string("Phase3_alpha_") + l + ".png";
        SCOPED_TRACE(name);
        SDL_Surface* loaded = IMG_Load(packPath("images/" + name).c_str());
        ASSERT_NE(loaded, nullptr);
        // Brings any PNG format to four bytes per pixel in the order red, green, blue, alpha,
        // which the reads below count on.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(s, nullptr);
        auto pixel = [&](int x, int y) {
            // Rows are pitch bytes apart, which can be more than four times the width. The
            // position is not checked against the picture, so the pictures must be at least 92
            // wide and 94 high for the points used below.
            const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
            return std::array<Uint8, 4>{p[0], p[1], p[2], p[3]};
        };
        // Counts nearly white pixels in the middle window of 50 x 55, which is 2750 pixels; more
        // than 100 of them must belong to the letter.
        int white = 0;
        for (int y = 30; y < 85; ++y)
            for (int x = 30; x < 80; ++x) {
                auto p = pixel(x, y);
                white += p[0] > 245 && p[1] > 245 && p[2] > 245;
            }
        EXPECT_GT(white, 100) << "no white letter on the ball";
        if (l == 'l') { // its tail: the bottom of the letter reaches out well right of its stem
            // Starting from the far ends lets the first white pixel set both. If none is found,
            // the difference is negative and the check fails.
            int left = s->w, right = 0;
            for (int y = 30; y < 85; ++y)
                for (int x = 30; x < 80; ++x) {
                    auto p = pixel(x, y);
                    if (p[0] > 245 && p[1] > 245 && p[2] > 245)
                        left = std::min(left, x), right = std::max(right, x);
                }
            EXPECT_GE(right - left, 15) << "the l is a bare bar";
        }
        const double letter = luminance(255, 255, 255);
        // Points near the ball's rim: top, bottom, left and right, 36 or 37 pixels from about (55,
        // 57), and two on a diagonal. Against white, a ratio of 3 allows a luminance of up to 1.05
        // / 3 - 0.05 = 0.30.
        for (auto [x, y] : {std::pair{55, 20}, std::pair{55, 93}, std::pair{19, 57}, std::pair{91, 57},
                            std::pair{30, 80}, std::pair{80, 34}}) {
            auto p = pixel(x, y);
            // A see-through pixel would show the background, so its own colour would say nothing
            // about the contrast on screen.
            ASSERT_EQ(p[3], 255) << "the ball at " << x << ", " << y;
            EXPECT_GE(contrast(letter, luminance(p[0], p[1], p[2])), 3.0) << "at " << x << ", " << y;
        }
        SDL_FreeSurface(s);
    }
}

TEST_F(AssetPack, ParticleFilesParseAndNameTheirPicture) {
    for (const auto& e : entries()) {
        if (e.kind != Kind::Particle)
            continue;
        SCOPED_TRACE(e.name);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(packPath("particles/" + e.name).c_str()));
        std::map<std::string, std::string> values;
        // A plist dictionary is a flat row of key and value elements in turn. The element after a
        // key is therefore its value, and its text is kept as a string whatever its type.
        pugi::xml_node dict = doc.child("plist").child("dict");
        for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key"))
            values[key.text().get()] = key.next_sibling().text().get();
        for (const char* required :
             {"emitterType", "maxParticles", "duration", "particleLifespan", "startParticleSize",
              "blendFuncSource", "blendFuncDestination", "textureFileName"})
            EXPECT_TRUE(values.count(required)) << required;
        // A missing key gives an empty string here, on which std::stod throws, and that fails the
        // test as well.
        EXPECT_GT(std::stod(values["maxParticles"]), 0);
        EXPECT_GT(std::stod(values["particleLifespan"]), 0);
        // The picture is named in the catalogue and again in the particle file; the two must
        // agree, and the picture itself must be in the pack.
        EXPECT_EQ(values["textureFileName"], e.texture);
        EXPECT_TRUE(fs::exists(packPath("images/" + e.texture))) << e.texture;
    }
}

TEST_F(AssetPack, CandyBodyCanBePainted) {
    // The brush paints the light cells and stops at the dark ones; the painter's grid is 1100 x 770.
    SDL_Surface* loaded = IMG_Load(packPath("images/Phs8_Step4_Candy_Part2.png").c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    // A candy larger than the grid would have parts that no cell covers.
    EXPECT_LE(s->w, 1100);
    EXPECT_LE(s->h, 770);
    auto pixel = [s](int x, int y) {
        const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    // Sorts opaque pixels into two kinds: one channel above 100 makes a pixel light, and with all
    // three at 100 or below it is dark. So (120, 0, 0) takes paint and (100, 100, 100) stops it,
    // while pixels with an alpha of 200 or less are neither.
    auto light = [](std::array<int, 4> p) { return p[3] > 200 && (p[0] > 100 || p[1] > 100 || p[2] > 100); };
    auto dark = [](std::array<int, 4> p) { return p[3] > 200 && p[0] <= 100 && p[1] <= 100 && p[2] <= 100; };
    EXPECT_TRUE(light(pixel(s->w / 2, s->h / 2))) << "the middle of the candy must take paint";
    bool outlineFound = false;
    // Walks the middle row from the left edge towards the centre and stops at the first dark
    // pixel, so it tests the outline on the left side at half height.
    for (int x = 0; x < s->w / 2 && !outlineFound; ++x)
        outlineFound = dark(pixel(x, s->h / 2));
    EXPECT_TRUE(outlineFound) << "a dark outline must bound the paintable area";
    SDL_FreeSurface(s);
}
