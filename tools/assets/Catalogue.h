// The catalogue of the default asset pack: every file name the game loads, and every printf-style name
// format it fills, with the names the format can produce.
//
// The pack generator writes one file set per entry; the pack test checks the game's sources against the
// catalogue and every entry against the generated pack. Names are bare file names, exactly as the scenes
// quote them (spaces, odd spellings and all): "Its my  turn.mp3" has two blanks.
//
// Each entry names a recipe (how the generator makes it) and up to two numbers for the recipe. Voice
// entries carry the sentence that is spoken; skeleton entries the animations and slots the scenes use;
// particle entries the picture of one particle.
#pragma once

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lv::assets {

// Builds, once per run, the list of default-pack files and the list of name formats that readers
// look up. The add... functions each feed one part of the game into a shared Builder; two closing
// passes then put time limits on entries that already exist, so they have to run last. The first
// call to entries(), formats(), find() or findFormat() triggers the build, and later calls read
// the same constant object. The bare name is the key across all kinds: a second entry with a known
// name is dropped and the first one stays. packFilesOf() turns an entry into the paths it occupies
// in the pack.
enum class Kind {
    Picture,  // PNG in images/
    Sound,    // synthesised sound effect, MP3 in sounds/
    Voice,    // spoken line, MP3 in sounds/
    Music,    // looping music, MP3 in music/
    Skeleton, // Name.json in skeletons/, with its atlas page picture Name.png in images/
    Atlas,    // Name.atlas in skeletons/, written together with its skeleton
    Particle, // Name.plist in particles/
    Font,     // not shipped: the engine falls back to its default font
    Runtime,  // written by the game itself while it runs, never part of the pack
};

// The Builder methods fill this struct by position, nine values from name to texture, and leave
// the last three members at their defaults. A new member therefore belongs after texture; put
// earlier, it would shift the values in every one of those calls.
struct Entry {
    // The key of the entry, extension included and folder left out. Two files of the same name in
    // different folders could not both be listed, because Builder::add compares nothing else.
    std::string name;
    Kind kind = Kind::Picture;
    // Several names may share one recipe: "Other button.mp3" and "otherbutton.mp3" both use
    // "button". For a skeleton and its atlas this is the bare stem, such as "Cat".
    std::string recipe; // generator recipe id
    // For numbered pictures this is the number in the name: "Ls_Path_Number42.png" has a = 42.
    // Two-number names use b for the second: "Phs2_Move_Item2_7.png" has a = 2 and b = 7.
    int a = 0;          // recipe arguments
    int b = 0;
    std::string text;                    // Voice: the sentence spoken
    std::vector<std::string> animations; // Skeleton: animations the scenes play
    std::vector<std::string> slots;      // Skeleton: slots the scenes show or hide
    std::string texture;                 // Particle: picture of one particle
    double maxSeconds = 0;  // Sound, Voice: how long the scene lets it play before stopping it (0: no limit)
    double fillSeconds = 0; // Voice: the wait the scene gives the line, which it should fill (0: none)
    // No Builder method sets this, so each entry of this catalogue keeps the empty code and counts
    // as English.
    std::string language = {}; // Voice: the language it is spoken in, "" for English (sounds/<code>/)
};

// The format is kept as written, placeholder included, and the names are complete file names.
// "Ls_Char%d.png" lists "Ls_Char1.png" and "Ls_Char2.png"; a reader need not fill the format
// itself.
struct NameFormat {
    std::string format;             // e.g. "Ls_Dice_Anim%d.png"
    std::vector<std::string> names; // every name the game fills it with
};

// The switch names each kind and has no default, so a compiler that warns about unhandled
// enumerators points here when a kind is added. The return after it covers values outside the
// enum.
inline const char* folderOf(Kind kind) {
    switch (kind) {
    case Kind::Picture:
        return "images";
    case Kind::Sound:
    case Kind::Voice:
        return "sounds";
    case Kind::Music:
        return "music";
    case Kind::Skeleton:
    case Kind::Atlas:
        return "skeletons";
    case Kind::Particle:
        return "particles";
    case Kind::Font:
        return "fonts";
    case Kind::Runtime:
        return "";
    }
    return "";
}

// Files one entry puts into the pack, relative to the pack folder. A skeleton also owns its atlas page
// picture. Fonts and runtime files write nothing.
inline std::vector<std::string> packFilesOf(const Entry& e) {
    // This test comes before the path is joined: a Runtime entry has the folder "" and would
    // otherwise give a path starting with a slash, such as "/Phase8_Candy.png".
    if (e.kind == Kind::Font || e.kind == Kind::Runtime)
        return {};
    if (e.kind == Kind::Skeleton) {
        // The name has to end in a five-character extension. "Cat.json" has 8 characters, so the
        // first 3 are kept and the entry gives "skeletons/Cat.json" and "images/Cat.png".
        std::string stem = e.name.substr(0, e.name.size() - 5); // drop ".json"
        return {"skeletons/" + e.name, "images/" + stem + ".png"};
    }
    // An atlas takes this general path too: "Cat.atlas" gives "skeletons/Cat.atlas". Its page
    // picture is not repeated here, because the .json entry already accounts for it.
    return {std::string(folderOf(e.kind)) + "/" + e.name};
}

namespace detail {

// The format must hold exactly one conversion that takes an int, such as %d. It arrives as a
// variable, so the compiler may be unable to check it against the argument.
inline std::string fmt(const char* format, int v) {
    char buf[256];
    // snprintf writes at most 255 characters and the closing zero, so a longer name would be cut
    // short without an error.
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}
// The same for two numbers, filled from left to right: "Phs2_Panel_Item%d_%d.png" with 2 and 8
// becomes "Phs2_Panel_Item2_8.png". The 255-character limit holds here as well.
inline std::string fmt2(const char* format, int v, int w) {
    char buf[256];
    std::snprintf(buf, sizeof buf, format, v, w);
    return buf;
}

// Collects entries and formats while build() runs. Entries are kept unique by name and in the
// order they were first added; formats are appended as they come, without a check for repeats.
class Builder {
  public:
    std::vector<Entry> entries;
    std::vector<NameFormat> formats;

    // When the name is already known, the passed entry is discarded whole: its recipe, numbers and
    // text do not overwrite the first ones. The returned reference points into the vector, so it
    // must not be kept across another add, which may move the storage.
    Entry& add(Entry e) {
        // A linear search per added name, so building costs time quadratic in the number of
        // entries. That is paid once, since catalogue() keeps the result.
        for (auto& have : entries)
            if (have.name == e.name)
                return have; // a name several formats produce is made once
        entries.push_back(std::move(e));
        return entries.back();
    }
    void picture(const std::string& name, const std::string& recipe, int a = 0, int b = 0) {
        add({name, Kind::Picture, recipe, a, b, {}, {}, {}, {}});
    }
    // The voice kinds test expects game::isCharacterVoice to be false for each name added here, so
    // a new effect must not have a name which that function takes for speech.
    void sound(const std::string& name, const std::string& recipe) {
        add({name, Kind::Sound, recipe, 0, 0, {}, {}, {}, {}});
    }
    // The file name and the sentence are independent: "Its my  turn.mp3" says "It's my turn!".
    // Correct spelling in the text only, as the name is the key the scenes quote. The voice kinds
    // test also asks two things of a new line: game::isCharacterVoice must accept its name, and
    // its text must contain a blank.
    void voice(const std::string& name, const std::string& text) {
        add({name, Kind::Voice, "voice", 0, 0, text, {}, {}, {}});
    }
    // One call makes two entries, stem.json and stem.atlas, with the stem as the recipe of both.
    // Only the .json entry carries animations and slots. The page picture gets no entry of its
    // own, so find("Cat.png") returns null although packFilesOf lists that file for "Cat.json".
    void skeleton(const std::string& stem, std::vector<std::string> animations,
                  std::vector<std::string> slots = {}) {
        add({stem + ".json", Kind::Skeleton, stem, 0, 0, {}, animations, slots, {}});
        add({stem + ".atlas", Kind::Atlas, stem, 0, 0, {}, {}, {}, {}});
    }
    // The texture is stored as a plain name and is not checked here. Its picture needs an entry of
    // its own, which addCharactersAndEffects makes.
    void particle(const std::string& name, const std::string& recipe, const std::string& texture) {
        add({name, Kind::Particle, recipe, 0, 0, {}, {}, {}, texture});
    }
    // A numbered picture format: one entry per value, recipe argument a = the value.
    void pictureFormat(const char* format, const std::string& recipe, std::vector<int> values) {
        NameFormat f{format, {}};
        for (int v : values) {
            std::string name = fmt(format, v);
            picture(name, recipe, v);
            f.names.push_back(name);
        }
        formats.push_back(std::move(f));
    }
    // Both ends are included: 1 to 5 gives five pictures. If first is greater than last, no
    // picture is made, but the format is still registered with an empty list.
    void pictureRange(const char* format, const std::string& recipe, int first, int last) {
        std::vector<int> values;
        for (int v = first; v <= last; ++v)
            values.push_back(v);
        pictureFormat(format, recipe, values);
    }
    // The scene plays this sound as a timed step that stops it after `seconds`: it must end by then.
    void fits(const std::string& name, double seconds) {
        for (auto& e : entries)
            if (e.name == name) {
                e.maxSeconds = seconds;
                return;
            }
        // A misspelt or renamed file stops the whole build here; otherwise the limit would be lost
        // without notice.
        throw std::logic_error("no catalogue entry " + name);
    }
    // The scene waits `seconds` from the start of this line before it goes on: the line should fill it.
    void fills(const std::string& name, double seconds) {
        for (auto& e : entries)
            if (e.name == name) {
                e.fillSeconds = seconds;
                return;
            }
        throw std::logic_error("no catalogue entry " + name);
    }
    // A format whose names already are entries (made by other recipes).
    void alias(const std::string& format, std::vector<std::string> names) {
        formats.push_back({format, std::move(names)});
    }
};

inline std::vector<int> range(int first, int last) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i)
        v.push_back(i);
    return v;
}

// Adds what belongs to no single task: the title screen, the setting buttons, the popups and the
// shared button sounds. It also holds the one font entry and the one runtime entry, which are
// listed so that find() knows their names although packFilesOf() gives no file for them.
inline void addTitleAndShell(Builder& c) {
    c.picture("Defaultipad.png", "splash");
    c.picture("Ms_Bg.png", "title_bg");
    c.picture("Ms_Tree.png", "title_tree");
    c.pictureRange("Pavan_Chaki_Anim%d.png", "windmill", 1, 5);
    c.pictureRange("MS_Title_Part%d.png", "title_part", 1, 4);
    c.picture("Ms_Play.png", "play_button");
    c.picture("MainScreen_cloud.png", "cloud");
    // The first number tells the buttons apart and the second is the state: sound is button 1 and
    // vocal is button 2, with 1 for on and 0 for off. The buttons from Home to Close have no state
    // and leave the second number at 0.
    c.picture("Setting_SoundOn.png", "button", 1, 1);
    c.picture("Setting_SoundOff.png", "button", 1, 0);
    c.picture("Setting_VocalOn.png", "button", 2, 1);
    c.picture("Setting_VocalOff.png", "button", 2, 0);
    c.picture("Setting_Home.png", "button", 3);
    c.picture("Setting_Level.png", "button", 4);
    c.picture("Setting_Skip.png", "button", 5);
    c.picture("Setting_Next.png", "button", 6);
    c.picture("Setting_Close.png", "button", 7);
    c.picture("PopUp_Bg.png", "dimmer", 255); // the popup sets its own opacity
    c.picture("Exit_Popup.png", "exit_box");
    c.picture("Exit_PopupBtn.png", "exit_button");
    c.picture("Exit_PopupBtn_Yes.png", "exit_button", 1);
    c.picture("Exit_PopupBtn_No.png", "exit_button", 2);
    c.voice("Are You Sure You Want To Exit.mp3", // guided play: the pause popup says its question
            "Are you sure you want to exit? Tap the house to go back to the board, or the arrow to play on.");
    c.picture("Complete_PopupBg.png", "dimmer", 120);
    c.picture("CommonBlueBack.png", "blue_card");
    c.picture("Common_Indication_Hand.png", "hand");
    c.picture("General_Shadow.png", "shadow");
    // Font and runtime entries have no helper method, so they are passed to add() with all nine
    // values written out; so is the title music below.
    c.add({"arialbd_0.ttf", Kind::Font, "font", 0, 0, {}, {}, {}, {}});
    c.add({"Phase8_Candy.png", Kind::Runtime, "saved-candy", 0, 0, {}, {}, {}, {}});

    c.sound("Tap Button.mp3", "tap");
    c.sound("Other button.mp3", "button");
    c.sound("otherbutton.mp3", "button");
    c.sound("play button.mp3", "play");
    c.add({"level screen.mp3", Kind::Music, "title_music", 0, 0, {}, {}, {}, {}});
}

inline void addBoard(Builder& c) {
    c.picture("LS_Bg.png", "board_bg");
    c.picture("LS_Char_Path.png", "board_path");
    c.picture("Ls_Candy_1.png", "board_candy");
    c.pictureRange("LS_Object%d.png", "board_object", 1, 3);
    c.picture("Ls_Dise_Plate.png", "die_plate");
    // These numbers are 24 apart, so a range cannot give them. The recipe receives the number from
    // the name, for example 25 and not 2 for the second picture.
    c.pictureFormat("Ls_Small_Numbers%d.png", "die_face", {1, 25, 49, 73, 97, 121});
    c.pictureRange("Ls_Path_Number%d.png", "tile_number", 1, 100);
    c.picture("Ls_Char1.png", "token", 1);
    c.picture("Ls_Char2.png", "token", 2);
    // The two tokens were added one by one above, so only the format is left to register. The same
    // pattern returns below wherever numbered pictures are added singly.
    c.alias("Ls_Char%d.png", {"Ls_Char1.png", "Ls_Char2.png"});
    c.picture("Ls_Bg_Transparent.png", "dimmer", 140);
    c.picture("LS_Rais.png", "rays");
    c.pictureRange("Ls_Dice_Anim%d.png", "die_frame", 1, 143);

    c.voice("Its zuzus turn, Tap on the dice.mp3", "It's Zuzu's turn. Tap on the dice!");
    c.voice("Its Lunas turn.mp3", "Now it's Luna's turn.");
    c.voice("Its my  turn.mp3", "It's my turn!");
    c.voice("we are in the candy land!!.mp3",
            "Hello, friend! We are in the candy land! Look at all the sweets.");
    c.voice("First of all tap on the dice.mp3",
            "Luna the cat and I take turns to walk along the candy path. Who will get to the end? "
            "First of all, when the little die shines, tap on the dice!");
    c.voice("tap_1.mp3", "Ha ha! That tickles!");
    c.voice("tap_2.mp3", "Hello, friend!");
    c.voice("Tap the shining number.mp3", "Tap the shining number!"); // guided play
    c.sound("dice zoom new.mp3", "dice");
    c.sound("card tap.mp3", "card");
    c.sound("main path tap.mp3", "path");
}

// Praise, corrections and task introductions. Nine of the introductions get a wait to fill in
// addFilledWaits(), which finds them by file name, so renaming one here means renaming it there
// too.
inline void addFrameVoices(Builder& c) {
    // The file is named after one word, but the sentence has two: a lone "Awesome!" has no blank
    // and would fail the voice kinds test.
    c.voice("awesome.mp3", "That's awesome!");
    c.voice("good job.mp3", "Good job!");
    c.voice("perfect.mp3", "That's perfect!");
    c.voice("welldone.mp3", "Well done!");
    c.voice("excellent.mp3", "Excellent work!");
    c.voice("you doing great.mp3", "You're doing great!");
    c.voice("great.mp3", "That's great!");
    c.voice("incorrect.mp3", "That's incorrect.");
    c.voice("no no.mp3", "No, no.");
    c.voice("oops.mp3", "Oops! Try again.");
    c.voice("oh you newed to try again.mp3", "Oh, you need to try again.");
    c.voice("thats wrong.mp3", "That's wrong.");
    c.voice("uh uyh not that one.mp3", "Uh-oh, not that one.");

    // Task introductions of the speaking heroine.
    c.voice("decorate the chocolates.mp3",
            "Hello! Let's decorate the chocolates together. They will look so pretty!");
    c.voice("Drag the pieces and put them.mp3",
            "Drag the pieces, and put them on their shadows, one by one.");
    c.voice("catch all these letters.mp3",
            "Look, the letters are hanging in the tree! Listen to the letter I say, and tap it to catch "
            "it. I will put it in my bag. Let's catch all these letters!");
    c.voice("Count the candies.mp3",
            "Count the candies! Listen to me, and tap the groups of candies I ask for.");
    c.voice("All the lollipops are growing in the garden.mp3",
            "All the lollipops are growing in the garden. But some of them are missing! Look at the candies "
            "in the row, and drag the right candy into the empty place to finish the pattern.");
    c.voice("All the things Zuzu needs are here.mp3",
            "Look! All the things Zuzu needs are here, in the garden.");
    c.voice(
        "Zuzu needs your help to find things.mp3",
        "Zuzu needs your help to find things. Listen, and tap the thing with the shape and colour I say.");
    c.voice("Every objects are hidden.mp3",
            "All the objects are hidden! Tap the bushes, the stones and the trees, and find two things that "
            "are the same.");
    c.voice("prepare some delicious food.mp3",
            "Let's prepare some delicious food! We will mix it, cook it, and make a yummy candy together.");

    c.sound("particle.mp3", "celebrate");
    c.sound("particle 1.mp3", "twinkle");
}

inline void addOpeningRun(Builder& c) {
    c.picture("Phs1_Bg1.png", "run_sky");
    c.picture("Phs1_Bg2.png", "run_garden");
    c.pictureRange("Phs1_Objetc%d.png", "run_object", 1, 3);
    c.picture("Phs1_Tree.png", "run_tree", 1);
    c.picture("Phs1_Tree2.png", "run_tree", 2);
    c.picture("Phs1_Tree3.png", "run_tree", 3);
    // "Phs1_Tree.png" is left out because it has no number, so this format cannot produce it,
    // though its picture uses the same recipe with the number 1.
    c.alias("Phs1_Tree%d.png", {"Phs1_Tree2.png", "Phs1_Tree3.png"});
    c.alias("Phs1_Bg%d.png", {"Phs1_Bg1.png", "Phs1_Bg2.png"});
    c.pictureRange("Phs1_Door_Anim%d.png", "door", 1, 5);
    c.voice("Are you ready for the fun.mp3", "Are you ready for the fun?");
    c.sound("character run.mp3", "run");
}

// Three chocolates are made of 6, 8 and 8 pieces, 22 in all. Each piece has a shadow, a panel
// picture and a movable picture, which makes 66 pictures and three formats of 22 names each.
inline void addChocolates(Builder& c) {
    c.picture("Phs2_BG.png", "choc_bg");
    // The recipe "tray_panel" serves three screens and tells them apart by number: 1 here, 2 for
    // the lollipops and 3 for the kitchen.
    c.picture("Phs2_Panel.png", "tray_panel", 1);
    // These names carry two numbers, which pictureFormat() cannot fill, so the lists are gathered
    // by hand and registered after the loops.
    NameFormat shadow{"Phs2_Move_Item_Shadow%d_%d.png", {}};
    NameFormat panel{"Phs2_Panel_Item%d_%d.png", {}};
    NameFormat move{"Phs2_Move_Item%d_%d.png", {}};
    for (int choc = 1; choc <= 3; ++choc) {
        // Only the first chocolate has 6 pieces. The count must agree with the pictures wanted:
        // "Phs2_Move_Item1_7.png" is not made, while "Phs2_Move_Item2_7.png" is.
        int pieces = choc == 1 ? 6 : 8;
        for (int k = 1; k <= pieces; ++k) {
            std::string s = fmt2("Phs2_Move_Item_Shadow%d_%d.png", choc, k);
            std::string p = fmt2("Phs2_Panel_Item%d_%d.png", choc, k);
            std::string m = fmt2("Phs2_Move_Item%d_%d.png", choc, k);
            c.picture(s, "choc_shadow", choc, k);
            c.picture(p, "choc_panel", choc, k);
            c.picture(m, "choc_piece", choc, k);
            shadow.names.push_back(s);
            panel.names.push_back(p);
            move.names.push_back(m);
        }
    }
    c.formats.push_back(shadow);
    c.formats.push_back(panel);
    c.formats.push_back(move);
    c.voice("Heres another chocolate to decorate.mp3", "Look! Here's another chocolate to decorate.");
    c.voice("Thank you very much for your help.mp3", "Thank you very much for your help!");
    c.sound("object tap.mp3", "pick");
    c.sound("object put.mp3", "put");
    c.sound("wrong object put.mp3", "wrong");
    c.sound("object back to place.mp3", "whoosh");
    c.sound("first object complete particle.mp3", "jingle1");
    c.sound("second object complete particle.mp3", "jingle2");
    c.sound("third object complete particle.mp3", "jingle3");
}

// Each of the 26 letters gets three pictures and two spoken lines, so the loop adds 78 pictures
// and 52 voices, and each of its five formats ends up with 26 names.
inline void addLetters(Builder& c) {
    c.picture("Phase3_BG.png", "letters_bg");
    c.picture("Phase3_TREE.png", "letters_tree");
    c.picture("Phs3_Grass1.png", "grass", 1);
    c.picture("Phs3_Grass2.png", "grass", 2);
    c.alias("Phs3_Grass%d.png", {"Phs3_Grass1.png", "Phs3_Grass2.png"});
    // The %s stands for different things: in the picture formats it is a whole stem such as
    // "Phase3_alpha_a", in the voice formats just the letter "a". fmt() fills only int values, so
    // these names are joined as strings instead.
    NameFormat normal{"%s.png", {}}, pressed{"%s1.png", {}}, highlight{"%s2.png", {}};
    NameFormat letterVoice{"%s.mp3", {}}, confirm{"thats the letter %s.mp3", {}};
    // Counting in char works because the small letters are consecutive in ASCII.
    for (char l = 'a'; l <= 'z'; ++l) {
        std::string base = std::string("Phase3_alpha_") + l;
        // The recipe gets the character code as its first number, so 'a' arrives as 97 and not as
        // 1 or 0. The second number is the variant: 0 plain, 1 pressed, 2 highlighted.
        c.picture(base + ".png", "letter", l, 0);
        c.picture(base + "1.png", "letter", l, 1);
        c.picture(base + "2.png", "letter", l, 2);
        normal.names.push_back(base + ".png");
        pressed.names.push_back(base + "1.png");
        highlight.names.push_back(base + "2.png");
        // Shifts the letter by the distance between the two alphabets: for 'c' it is 2 places
        // after 'a', so the result is "C". The capital is used only in the spoken text; file names
        // keep the small letter.
        std::string upper(1, static_cast<char>(l - 'a' + 'A'));
        // A letter's name alone runs into the words around it; "the letter" before it tells the
        // listener a letter comes.
        c.voice(std::string(1, l) + ".mp3", "Catch the letter " + upper + "!");
        c.voice("thats the letter " + std::string(1, l) + ".mp3", "Yes! That's the letter " + upper + "!");
        letterVoice.names.push_back(std::string(1, l) + ".mp3");
        confirm.names.push_back("thats the letter " + std::string(1, l) + ".mp3");
    }
    // The list holds pointers, so the formats are not copied into it; push_back then makes the one
    // copy that is kept. This has to follow the loop, since names added later would not reach that
    // copy.
    for (auto* f : {&normal, &pressed, &highlight, &letterVoice, &confirm})
        c.formats.push_back(*f);
    c.voice("Great!! catch some more letters.mp3", "Great! Catch some more letters.");
    c.voice("Now Zuzu has all the letters.mp3", "Now Zuzu has all the letters!");
    c.sound("alphabet tap.mp3", "plink");
    c.sound("alphabet fall.mp3", "fall");
    c.sound("alphabet collect in bag.mp3", "bag");
    c.skeleton("Phase_3", {"Idle_EB", "Idle", "Left", "Right", "Random", "Lookaround", "End_Idle_EB",
                           "End_Idle", "Start", "Walk1", "Walk2", "Walk3", "Walk4", "End"});
}

inline void addCounting(Builder& c) {
    c.picture("Phs4_BG.png", "count_bg");
    c.picture("Phs4_Grass1.png", "count_grass", 1);
    c.picture("Phs4_Grass2.png", "count_grass", 2);
    c.alias("Phs4_Grass%d.png", {"Phs4_Grass1.png", "Phs4_Grass2.png"});
    c.pictureRange("Phs4_Tree%d.png", "count_tree", 1, 3);
    c.pictureRange("Phs4_Candy%d.png", "candy_group", 1, 5);
    NameFormat white{"Phs4_Candy%d_White.png", {}};
    // Each white picture gets the same number as the coloured group it belongs with, so group 3
    // and its white version are both made with a = 3.
    for (int n = 1; n <= 5; ++n) {
        std::string name = fmt("Phs4_Candy%d_White.png", n);
        c.picture(name, "candy_group_white", n);
        white.names.push_back(name);
    }
    c.formats.push_back(white);
    std::vector<std::string> tractor1, tractor3, tractor24;
    // The slot names have to be spelt as the scenes use them, irregular numbering included. This
    // gives "Candy_6 copy 2" to "Candy_6 copy 8", seven slots.
    for (int i = 2; i <= 8; ++i)
        tractor1.push_back(fmt("Candy_6 copy %d", i));
    // This tractor also has seven slots, but five come from the loop, copies 2 to 6, and the other
    // two are the names without a number added below it.
    for (int i = 2; i <= 6; ++i)
        tractor3.push_back(fmt("Candy_6 copy %d", i));
    tractor3.push_back("Candy_6 copy");
    tractor3.push_back("Candy_6");
    // The third set is regular, "Candy_1" to "Candy_7", again seven slots. It goes to the single
    // skeleton "Tractor2_4".
    for (int i = 1; i <= 7; ++i)
        tractor24.push_back(fmt("Candy_%d", i));
    c.skeleton("Tractor1", {"Run_EB", "Idle_EB", "Idle"}, tractor1);
    c.skeleton("Tractor2_4", {"Run_EB", "Idle_EB", "Idle"}, tractor24);
    c.skeleton("Tractor3", {"Run_EB", "Idle_EB", "Idle"}, tractor3);
    c.skeleton("Butterfly", {"Fly_orangeBlue1"},
               {"orangeButterfly1", "orangeButterfly2", "orangeButterfly3", "pinkBlueButterfly1",
                "pinkBlueButterfly2", "pinkBlueButterfly3", "pinkButterfly_1", "pinkButterfly_2",
                "pinkButterfly_3"});
    c.voice("Group of candies less then 4 candies.mp3", "Find the groups with less than four candies.");
    c.voice("Group of candies less then 5 candies.mp3", "Find the groups with less than five candies.");
    c.voice("Group of candies more then 3 candies.mp3", "Find the groups with more than three candies.");
    c.voice("We collected enough number of candies.mp3", "We collected enough candies!");
    c.sound("right object tap.mp3", "right");
    c.sound("wrong object tap.mp3", "wrong_tap");
    c.sound("tractor.mp3", "tractor");
}

inline void addLollipops(Builder& c) {
    c.picture("Phs5_Bg.png", "lolly_bg");
    c.picture("Phs5_Sand2.png", "lolly_bed");
    c.picture("Phs5_Panel.png", "tray_panel", 2);
    c.pictureRange("Phs5_Candy%d.png", "lolly_candy", 1, 4);
    c.voice("Complete the pattern.mp3", "Complete the pattern!");
    c.voice("We have filled the lollipops.mp3", "Look! We have filled the lollipops!");
    // "pick" and "put" are also the recipes of the chocolates' sounds. The file names differ, so
    // both pairs become entries of their own.
    c.sound("candy pick.mp3", "pick");
    c.sound("candy put.mp3", "put");
}

inline void addShapes(Builder& c) {
    c.picture("Phs6_BG.png", "shapes_bg");
    // The numbers 2 and 3 are not used, so the values are listed; a range from 1 to 7 would add
    // two pictures and put their names in the format's list.
    c.pictureFormat("Phs6_Object%d.png", "shapes_plant", {1, 4, 5, 6, 7});
    c.picture("Phs6_Tree.png", "shapes_tree");
    c.pictureRange("Phs6_Candy%d.png", "shape", 1, 8);
    // The eight requests from here to the square one each have a playing limit in
    // addTimedSounds(), found by the exact file name. A longer sentence must still fit in its
    // limit, which is 4.5 seconds for this one.
    c.voice("spot rectangle shape and light blue.mp3", "Spot the rectangle shape, in light blue.");
    c.voice("spot the object hexagon shape and blue.mp3", "Spot the object with a hexagon shape, in blue.");
    c.voice("find the object ovoid shape and green.mp3", "Find the object with an egg shape, in green.");
    c.voice("find the object triangle shape and purple.mp3",
            "Find the object with a triangle shape, in purple.");
    c.voice("spot oval shape and orange color.mp3", "Spot the oval shape, in orange colour.");
    c.voice("spot pentagon shape and dark blue.mp3", "Spot the pentagon shape, in dark blue.");
    c.voice("find round shape and having red colour.mp3", "Find the round shape, having red colour.");
    c.voice("find the object square shape and pink.mp3", "Find the object with a square shape, in pink.");
    c.voice("Great!! You have found it.mp3", "Great job! You have found it!");
    c.voice("Great!! Move ahead.mp3", "Great job! Let's move ahead.");
    c.voice("Please tap on the correct thing.mp3", "Please tap on the correct thing.");
    c.voice("Great, we have all the things.mp3", "Great, we have all the things!");
    c.sound("object find.mp3", "find");
}

inline void addHiddenThings(Builder& c) {
    c.picture("Phs7_BG1.png", "hidden_front_bg");
    c.picture("Phs7_BG2.png", "hidden_bg");
    c.picture("Phs7_Tree1.png", "hidden_tree", 1);
    c.picture("Phs7_Tree2.png", "hidden_tree", 2);
    c.alias("Phs7_Tree%d.png", {"Phs7_Tree1.png", "Phs7_Tree2.png"});
    c.alias("Phs7_BG%d.png", {"Phs7_BG1.png", "Phs7_BG2.png"});
    c.pictureRange("Phs7_Object%d.png", "hidden_thing", 1, 5);
    c.pictureRange("Phs7_Object_Front%d.png", "hidden_front", 1, 9);
    NameFormat yellow{"Phs7_Object_Front%d_Yellow.png", {}};
    // The glowing pictures carry the same number as the plain front pictures added just above, 1
    // to 9, so both lists must grow together if an object is added.
    for (int i = 1; i <= 9; ++i) {
        std::string name = fmt("Phs7_Object_Front%d_Yellow.png", i);
        c.picture(name, "hidden_front_glow", i);
        yellow.names.push_back(name);
    }
    c.formats.push_back(yellow);
    c.voice("Great, Now we can move ahead.mp3", "Great! Now we can move ahead.");
    c.sound("bush tap.mp3", "bush");
    c.sound("stone tap.mp3", "stone");
    c.sound("tree tap.mp3", "tree");
    c.sound("object match particle.mp3", "match");
}

inline void addKitchen(Builder& c) {
    c.pictureRange("Phs8_Step%d_Bg.png", "kitchen_bg", 1, 3);
    // Step 1: mixing.
    c.picture("Phs8_Panel.png", "tray_panel", 3);
    c.picture("Phs8_Panel_Jug.png", "jug_icon");
    c.picture("Phs8_Panel_Syrup.png", "syrup_icon");
    c.picture("Phs8_Panel_Spoon.png", "spoon_icon");
    c.picture("Phs8_Fruit_Flavor.png", "flavour_button");
    c.pictureRange("Phs8_Fruit_Flavor_Popup_Item%d.png", "flavour_cup", 1, 6);
    c.picture("Phs8_Fruit_Flavor_Popup_BG.png", "dimmer", 150);
    c.picture("Phs8_Fruit_Flavor_Popup.png", "flavour_card");
    c.picture("Phs8_Plate.png", "mixing_plate");
    c.picture("Phs8_Water.png", "plate_water");
    c.picture("Phs8_Syrup_Liquid.png", "plate_syrup");
    c.picture("Phs8_Sugar.png", "plate_sugar");
    c.picture("Phs8_Step1_Mix_Anim1.png", "plate_mixture");
    c.pictureRange("Phs8_Jug_Anim%d.png", "jug", 1, 5);
    c.picture("Phs8_Syrup_Move.png", "syrup_bottle");
    c.picture("Phs8_Spoon_Move_Part1.png", "spoon");
    c.picture("Phs8_Spoon_Move_Part2.png", "spoon_sugar");
    // Step 2: stove.
    c.picture("Phs8_Step2_Steav_Part1.png", "stove_top");
    c.picture("Phs8_Step2_Steav_Part2.png", "stove_flame");
    c.picture("Phs8_Step2_Steav_Part3.png", "stove_front");
    c.picture("Phs8_Step2_Steav_Part4_2.png", "stove_knob", 1);
    c.picture("Phs8_Step2_Steav_Part5_2.png", "stove_knob", 0);
    c.pictureRange("Phs8_Step2_Bowl_Handle%d.png", "bowl", 1, 3);
    c.picture("Phs8_Step2_Bowl_Liquid.png", "bowl_liquid");
    c.picture("Phs8_Step2_Bowl_Shadow.png", "bowl_shadow");
    c.pictureRange("Phs8_Step2_Progress_Part%d.png", "progress", 1, 3);
    // Lists only parts 1 to 3. The two knob pictures end in "4_2" and "5_2", which one %d cannot
    // produce, so they are entries outside this format.
    c.alias("Phs8_Step2_Steav_Part%d.png",
            {"Phs8_Step2_Steav_Part1.png", "Phs8_Step2_Steav_Part2.png", "Phs8_Step2_Steav_Part3.png"});
    // Steps 3 and 4: moulds and fridge.
    c.picture("Phs8_Step3_Table_Plate.png", "tray");
    c.picture("Phs8_Step3_Table_Plate_Shadow.png", "tray_shadow");
    c.picture("Phs8_Step3_Table_Plate_Stick.png", "candy_stick");
    c.picture("Phs8_Step3_Table_Cream_Color.png", "mould");
    c.picture("Phs8_Step3_Table_Plate_ice.png", "tray_ice");
    c.picture("Phs8_Step3_Effect_Ice_Oven.png", "fridge");
    c.picture("Phs8_Step4_Good_Window.png", "good_window");
    c.pictureRange("Phs8_Step3_Oven_Door_Part%d.png", "fridge_door", 1, 3);
    // Steps 5 and 6: colouring and decoration.
    c.pictureRange("Phs8_Step4_Candy_Part%d.png", "candy_part", 1, 3);
    c.picture("Phs8_Step4_Panel.png", "side_panel");
    c.pictureRange("Phs8_Step4_Fruit_Flavor_Item%d.png", "paint_pot", 1, 6);
    c.picture("Phs8_Panel_Next.png", "arrow", 0);
    c.picture("Phs8_Panel_Prev.png", "arrow", 1);
    // Starts at 2, so no picture with the number 1 exists for this format.
    c.pictureRange("Phs8_Step4_Panel_Button%d.png", "face_category", 2, 5);
    // The order matters: the position plus one is the number the recipes receive, so Hair is 1,
    // Mouth 2, Nose 3 and Eye 4. Reordering the words would keep the file names but hand each
    // recipe the wrong kind.
    const char* kinds[] = {"Hair", "Mouth", "Nose", "Eye"};
    for (int kind = 1; kind <= 4; ++kind) {
        // The format is itself put together, with %d left in for fmt() to fill. For Hair it is
        // "Phs8_Step4_Hair_Panel%d.png", and k = 3 gives "Phs8_Step4_Hair_Panel3.png" with a = 1
        // and b = 3.
        std::string panel = std::string("Phs8_Step4_") + kinds[kind - 1] + "_Panel%d.png";
        std::string part = std::string("Phs8_Step4_") + kinds[kind - 1] + "_Move%d.png";
        NameFormat fp{panel, {}}, fm{part, {}};
        // Ten choices for each of four kinds, each with a thumbnail and a part for the face, make
        // 80 pictures and, after the loops, eight formats.
        for (int k = 1; k <= 10; ++k) {
            std::string p = fmt(panel.c_str(), k), m = fmt(part.c_str(), k);
            c.picture(p, "face_thumb", kind, k);
            c.picture(m, "face_part", kind, k);
            fp.names.push_back(p);
            fm.names.push_back(m);
        }
        c.formats.push_back(fp);
        c.formats.push_back(fm);
    }
    c.picture("Pencil_Brush.png", "brush");

    c.voice("Add some Grapes flavour to it.mp3", "Add some grape flavour to it.");
    c.voice("Thats the apple flavour.mp3", "That's the apple flavour!");
    c.voice("Oh! Thats the banana flavour.mp3", "Oh, that's the banana flavour!");
    c.voice("Its a watermelon flavour.mp3", "It's a watermelon flavour!");
    c.voice("Thats the strawberry flavou.mp3", "That's the strawberry flavour!");
    c.voice("Add some syrup too.mp3", "Now add some syrup too.");
    c.voice("And a spoon of sugar too.mp3", "And now a spoon of sugar too.");
    c.voice("Add you favourite flavour.mp3", "Add your favourite flavour.");
    c.voice("Mix it properly with the help of spoon.mp3", "Now mix it properly, with the help of the spoon.");
    c.voice("Put it on the stove.mp3", "Put it on the stove.");
    c.voice("Tap on the ON button.mp3", "Tap on the on button.");
    c.voice("Tap on the Off button.mp3", "Tap on the off button.");
    c.voice("Now put the liquid.mp3", "Now put the liquid in.");
    // guided play, in the kitchen's steps that begin without a word
    c.voice("Put the sticks on the tray.mp3",
            "Put the three sticks on the tray, and then pour the candy into the moulds.");
    c.voice("Paint the candy.mp3", "Pick a colour, and paint the candy with the brush!");
    c.voice("Give the candy a face.mp3", "Tap a button, and give the candy a happy face!");
    c.voice("Great job!! Now place it in the fridge.mp3", "Great job! Now place it in the fridge.");
    c.voice("This looks delicious.mp3", "This looks delicious!");
    c.sound("liquid mixing.mp3", "mixing");
    c.sound("water pour.mp3", "water");
    c.sound("syrup pour.mp3", "syrup");
    c.sound("Sugar pour.mp3", "sugar");
    c.sound("flavour pour.mp3", "drip");
    c.sound("stick pick.mp3", "stick");
    c.sound("put sound.mp3", "clunk");
    c.sound("door open.mp3", "door_open");
    c.sound("Door close.mp3", "door_close");
    c.sound("stove on off.mp3", "click");
    c.sound("Gas stove sound.mp3", "gas");
    c.sound("Stove Timer.mp3", "timer");
    c.sound("Pencil.mp3", "pencil");

    // Water, syrup and fruit share one drop picture and differ in their recipes. The pictures
    // named in these calls are added later, in addCharactersAndEffects(), which works because the
    // texture is only a name at this point.
    c.particle("Prtcl_Water_Pour.plist", "water", "Prtcl_Drop.png");
    c.particle("Prtcl_Syrup_Pour.plist", "syrup", "Prtcl_Drop.png");
    c.particle("sugarAndFlour.plist", "sugar", "Prtcl_Dot.png");
    c.particle("Prtcl_Fruit_Pour.plist", "fruit", "Prtcl_Drop.png");
    c.particle("beforeBurned_smoke.plist", "smoke", "Prtcl_Smoke.png");
    c.particle("burnedFire.plist", "fire", "Prtcl_Flame.png");
    c.particle("fiisReminder.plist", "reminder", "Prtcl_Sparkle.png");
}

// Has the two skeletons that no single task owns, and the pictures for all particle entries,
// including those added by addKitchen(). A new texture name there needs a picture here.
inline void addCharactersAndEffects(Builder& c) {
    c.skeleton(
        "Popup",
        {"Idle2_EB",       "Idle_EB",       "Idle",         "Left",     "RIght",    "Random",
         "Tap_2",          "Tap_3",         "Pose_10",      "Pose_7",   "Amazing",  "Fantastic",
         "Nice_One",       "Pose_8",        "Pose_9",       "End",      "Side_Run", "Left_To_Right_Lipsing",
         "Side_Run_Happy", "Idle2_To_Left", "Left_Idle_EB", "Left_Idle"});
    c.skeleton("Cat", {"Run_EB", "Idle_Happy_EB", "Happy", "Idle", "Idle_EB"});

    c.particle("SkyParticle.plist", "sky", "Prtcl_Sparkle.png");
    c.particle("PhaseCompleteParticle.plist", "confetti", "Prtcl_Confetti.png");
    c.particle("eventPartical1.plist", "stars", "Prtcl_Star.png");
    // Pictures of one particle, named by the particle files.
    c.picture("Prtcl_Sparkle.png", "particle_sparkle");
    c.picture("Prtcl_Confetti.png", "particle_confetti");
    c.picture("Prtcl_Star.png", "particle_star");
    c.picture("Prtcl_Drop.png", "particle_drop");
    c.picture("Prtcl_Dot.png", "particle_dot");
    c.picture("Prtcl_Smoke.png", "particle_smoke");
    c.picture("Prtcl_Flame.png", "particle_flame");
}

// Sounds that a scene plays as a timed step lasting a fixed time, after which the sound is stopped.
inline void addTimedSounds(Builder& c) {
    c.fits("character run.mp3", 2.08);
    c.fits("Are you ready for the fun.mp3", 3.96);
    c.fits("Great!! catch some more letters.mp3", 3.23);
    c.fits("alphabet fall.mp3", 0.5);
    c.fits("alphabet collect in bag.mp3", 0.26);
    c.fits("water pour.mp3", 1.2);
    c.fits("syrup pour.mp3", 1.5);
    c.fits("Sugar pour.mp3", 0.6);
    c.fits("object find.mp3", 0.94);
    c.fits("Great, Now we can move ahead.mp3", 5.24);
    c.fits("spot rectangle shape and light blue.mp3", 4.5);
    c.fits("spot the object hexagon shape and blue.mp3", 3.99);
    c.fits("find the object ovoid shape and green.mp3", 4.74);
    c.fits("find the object triangle shape and purple.mp3", 4.46);
    c.fits("spot oval shape and orange color.mp3", 4.7);
    c.fits("spot pentagon shape and dark blue.mp3", 3.99);
    c.fits("find round shape and having red colour.mp3", 4.64);
    c.fits("find the object square shape and pink.mp3", 4.2);
}

// Lines after which a scene waits a fixed time before it goes on (the task popup's lines, the board's
// introduction): each is spoken at a pace that fills its wait.
inline void addFilledWaits(Builder& c) {
    c.fills("decorate the chocolates.mp3", 5.76);
    c.fills("Drag the pieces and put them.mp3", 5.19);
    c.fills("catch all these letters.mp3", 12.67);
    c.fills("Count the candies.mp3", 7.56);
    c.fills("All the lollipops are growing in the garden.mp3", 13.55);
    c.fills("All the things Zuzu needs are here.mp3", 5.24);
    c.fills("Zuzu needs your help to find things.mp3", 8.03);
    c.fills("Every objects are hidden.mp3", 8.3);
    c.fills("prepare some delicious food.mp3", 8.5);
    c.fills("we are in the candy land!!.mp3", 5.4);
    c.fills("First of all tap on the dice.mp3", 10.3);
}

// The order of the first twelve calls decides the order of the entries, and which definition wins
// if two functions ever add the same name.
inline Builder build() {
    Builder c;
    addTitleAndShell(c);
    addBoard(c);
    addFrameVoices(c);
    addOpeningRun(c);
    addChocolates(c);
    addLetters(c);
    addCounting(c);
    addLollipops(c);
    addShapes(c);
    addHiddenThings(c);
    addKitchen(c);
    addCharactersAndEffects(c);
    // This call and the next come last because fits() and fills() throw for a name that has not
    // been added yet.
    addTimedSounds(c);
    addFilledWaits(c);
    return c;
}

inline const Builder& catalogue() {
    // The language runs this initialisation once, on the first call, even when several threads
    // arrive together. If build() throws, nothing is stored: the exception reaches the caller, and
    // the next call starts the build again.
    static const Builder c = build();
    return c;
}

} // namespace detail

// Gives a reference to the shared constant list and not a copy, so references and pointers to its
// entries stay valid until the static object is destroyed at program exit.
inline const std::vector<Entry>& entries() {
    return detail::catalogue().entries;
}
inline const std::vector<NameFormat>& formats() {
    return detail::catalogue().formats;
}

// Compares the complete name, so case, blanks and extension all count. At most one entry can
// match, because add() keeps names unique; without a match the result is null, which callers have
// to check.
inline const Entry* find(std::string_view name) {
    for (const auto& e : entries())
        if (e.name == name)
            return &e;
    return nullptr;
}

// Looks for the format text itself, not for a name it produces: "Ls_Char%d.png" is found, while
// "Ls_Char1.png" gives null. If a format were registered twice, only the first one would be
// returned.
inline const NameFormat* findFormat(std::string_view format) {
    for (const auto& f : formats())
        if (f.format == format)
            return &f;
    return nullptr;
}

} // namespace lv::assets
