// The languages' voices and catalogues (see Languages.h).
#include "tools/assets/gen/Languages.h"

#include "engine/core/MessageCatalogue.h"
#include "tools/assets/gen/Process.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <sstream>

namespace lv::assets {

namespace fs = std::filesystem;

namespace {

// voiceOf falls back to this voice for an empty or unknown code. Its empty encoding makes
// encodeForVoice hand the text through unchanged.
const SpeakingVoice kEnglish{"voice_cmu_us_slt_arctic_hts", "", true};

// A quoted string of a catalogue: backslashes and quotes escaped, new lines as \n.
std::string poString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        // A real line break would end the quoted string in the middle, so it becomes a backslash
        // and an n, and the raw character is skipped. The text a"b comes out as "a\"b".
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// The pictures that write a word, and the word their recipe writes in English.
struct PictureWords {
    // Compared with Entry::name in languagePictures, so it must equal the catalogue's file name
    // exactly.
    const char* picture;
    // The message id looked up in po/<code>.po. If it differs from the id there by one character,
    // the language gets no picture of its own.
    const char* english;
};
const PictureWords kPictureWords[] = {
    {"MS_Title_Part2.png", "a sweet adventure"}, // the ribbon under the title's name
    {"Phs8_Step3_Effect_Ice_Oven.png", "COOL"},  // the fridge's label
};

// A language's compiled catalogue of `po`, or false with the problem noted.
bool readCatalogue(const std::string& po, const std::string& mo, const std::string& workDir,
                   eng::MessageCatalogue& catalogue, std::vector<std::string>& problems) {
    // Tested before msgfmt runs, so that a missing catalogue is reported as missing and not as a
    // compiler error.
    if (!fs::exists(po)) {
        problems.push_back(po + " is missing");
        return false;
    }
    // An empty string from runProgram counts as success. The file is loaded only then, so an empty
    // err in the branch below means that msgfmt was content and the loading failed.
    std::string err = runProgram({"msgfmt", "--check", "-o", mo, po}, workDir);
    if (!err.empty() || !catalogue.loadFile(mo)) {
        problems.push_back(po + ": " + (err.empty() ? "not readable" : err));
        return false;
    }
    return true;
}

// True for a one-character name with the ending .mp3, such as "a.mp3" (five characters, ".mp3"
// from index 1), and for names that begin with "thats the letter ". Calling rfind from position 0
// tests the beginning alone and does not search further in.
bool isLetterLine(const std::string& name) {
    return (name.size() == 5 && name.compare(1, 4, ".mp3") == 0) || name.rfind("thats the letter ", 0) == 0;
}

} // namespace

// The table is built on the first call and lives until the program ends, so references into it,
// such as those voiceOf returns, stay valid.
const std::vector<Language>& languages() {
    // Each speaks with a woman's voice where Debian has one, as the English lines do.
    static const std::vector<Language> table = {
        {"it",
         "Italian",
         {"voice_lp_diphone", "ISO-8859-1", false},
         "The Italian lines are spoken by the voice lp_diphone (Debian package festvox-italp16k), of the\n"
         "Italian FESTIVAL Modules, Copyright (C) 2008 IFM Development Team (ISTC-SPFD CNR, ITC-irst),\n"
         "free software under the GNU General Public License, version 2 or later.\n"},
        {"ca",
         "Catalan",
         {"voice_upc_ca_ona_hts", "ISO-8859-15", true},
         "The Catalan lines are spoken by the voice upc_ca_ona_hts (Debian package festvox-ca-ona-hts),\n"
         "Copyright 2007-2016 Universitat Politecnica de Catalunya, under its BSD-style licence.\n"},
        {"cs",
         "Czech",
         {"voice_czech_dita", "ISO-8859-2", false},
         "The Czech lines are spoken by the voice czech_dita (Debian package festvox-czech-dita),\n"
         "Copyright (C) 2005, 2010, 2011 Brailcom, o.p.s., free software under the GNU General Public\n"
         "License, version 3 or later.\n"},
        {"fi",
         "Finnish",
         {"voice_suo_fi_lj_diphone", "ISO-8859-1", false},
         "The Finnish lines are spoken by the voice suo_fi_lj_diphone (Debian package festvox-suopuhe-lj),\n"
         "Copyright (c) 2000-2003 University of Helsinki and University of Joensuu, free software under\n"
         "the GNU Lesser General Public License, version 2 or later.\n"},
    };
    return table;
}

const SpeakingVoice& voiceOf(const std::string& language) {
    for (const Language& l : languages())
        if (l.code == language)
            return l.voice;
    return kEnglish;
}

// Leaves `out` untouched on failure, and sets `error` only then.
bool encodeForVoice(const std::string& utf8, const SpeakingVoice& voice, std::string& out,
                    std::string& error) {
    if (voice.encoding.empty()) {
        out = utf8;
        return true;
    }
    // iconv_open takes the target encoding first and the source second.
    iconv_t convert = iconv_open(voice.encoding.c_str(), "UTF-8");
    // Failure is the value -1 cast to the handle type, not a null pointer.
    if (convert == reinterpret_cast<iconv_t>(-1)) {
        error = "no conversion to " + voice.encoding;
        return false;
    }
    // iconv wants a pointer to non-const input, hence the copy. The room is ample for the table's
    // ISO-8859 encodings, which use one byte a character where UTF-8 uses at least one.
    std::string in = utf8, result(utf8.size() * 2 + 4, '\0');
    char* from = in.data();
    char* to = result.data();
    size_t left = in.size(), room = result.size();
    // iconv moves `from` and `to` along and counts `left` and `room` down. After a failure `from`
    // stands at the character that could not be converted, which the error message quotes.
    size_t done = iconv(convert, &from, &left, &to, &room);
    // Closed before the result is looked at, so that the failing path releases the handle too.
    iconv_close(convert);
    if (done == static_cast<size_t>(-1)) {
        error = "\"" + utf8 + "\" has a character that " + voice.encoding + " cannot hold, at \"" +
                std::string(from, std::min<size_t>(left, 8)) + "\"";
        return false;
    }
    // What is left in `room` was never written. A two-byte "è" gets a buffer of 8 bytes, fills one
    // and leaves 7, so the result is cut to 1.
    result.resize(result.size() - room);
    out = result;
    return true;
}

std::string englishNameOf(const Entry& e) {
    if (e.language.empty())
        return e.name;
    // Cuts by the length of the code plus one for the slash, so it relies on names being built as
    // languageVoices and languagePictures build them.
    return e.name.substr(e.language.size() + 1);
}

std::vector<Entry> languageVoices(const std::vector<Entry>& english, const std::string& poDir,
                                  const std::string& workDir, std::vector<std::string>& problems) {
    std::vector<Entry> out;
    fs::create_directories(workDir);
    for (const Language& language : languages()) {
        std::string po = poDir + "/voices/" + language.code + ".po";
        eng::MessageCatalogue catalogue;
        // The prefix "voices-" keeps this compiled file apart from the "texts-" one of
        // languagePictures and the plain one of writeTextCatalogues, as the three may share a work
        // folder. A language that fails here is left out and the others go on.
        if (!readCatalogue(po, workDir + "/voices-" + language.code + ".mo", workDir, catalogue, problems))
            continue;
        int untranslated = 0;
        for (const Entry& e : english) {
            if (e.kind != Kind::Voice)
                continue;
            if (!catalogue.has(e.text)) {
                ++untranslated;
                continue;
            }
            // A full copy, so the recipe and the waits stay those of the English line; just the
            // name, the text and the language change.
            Entry line = e;
            line.name = language.code + "/" + e.name;
            line.text = catalogue.translate(e.text);
            line.language = language.code;
            out.push_back(std::move(line));
        }
        // One problem for the whole catalogue with a count, not one for each sentence.
        if (untranslated > 0)
            problems.push_back(po + ": " + std::to_string(untranslated) +
                               " lines are not translated (spoken in English)");
    }
    return out;
}

std::vector<Entry> languagePictures(const std::vector<Entry>& english, const std::string& poDir,
                                    const std::string& workDir, std::vector<std::string>& problems) {
    std::vector<Entry> out;
    fs::create_directories(workDir);
    for (const Language& language : languages()) {
        eng::MessageCatalogue catalogue;
        if (!readCatalogue(poDir + "/" + language.code + ".po", workDir + "/texts-" + language.code + ".mo",
                           workDir, catalogue, problems))
            continue;
        for (const PictureWords& words : kPictureWords) {
            auto e = std::find_if(english.begin(), english.end(),
                                  [&](const Entry& x) { return x.name == words.picture; });
            // Skipped without a problem noted, unlike an untranslated voice line, because the
            // English picture still serves.
            if (e == english.end() || !catalogue.has(words.english))
                continue;
            Entry copy = *e;
            copy.name = language.code + "/" + e->name;
            copy.text = catalogue.translate(words.english);
            copy.language = language.code;
            out.push_back(std::move(copy));
        }
    }
    return out;
}

// Stops at the first catalogue that fails and returns its message. `workDir` must exist already,
// since only the pack's locale folder is created here.
std::string writeTextCatalogues(const std::string& poDir, const std::string& packDir,
                                const std::string& workDir) {
    fs::create_directories(packDir + "/locale");
    for (const Language& language : languages()) {
        std::string po = poDir + "/" + language.code + ".po";
        if (!fs::exists(po))
            continue;
        // Compiled in the work folder and moved afterwards, so that a failed msgfmt leaves nothing
        // half-written in the pack.
        std::string mo = workDir + "/" + language.code + ".mo";
        std::string err = runProgram({"msgfmt", "--check", "-o", mo, po}, workDir);
        if (!err.empty())
            return po + ": " + err;
        if (!moveInto(mo, packDir + "/locale/" + language.code + ".mo"))
            return "cannot move " + language.code + ".mo into the pack";
    }
    return {};
}

std::string voicesTemplate(const std::vector<Entry>& english) {
    // One message per sentence, with every file that speaks it.
    std::map<std::string, std::vector<const Entry*>> files;
    // The map sorts by sentence; this list keeps the order in which the sentences first appear
    // among the entries, and the template follows it.
    std::vector<std::string> order;
    for (const Entry& e : english) {
        if (e.kind != Kind::Voice)
            continue;
        // Must come before the line that adds to `files`, since that one creates the key and the
        // sentence would then never look new.
        if (!files.count(e.text))
            order.push_back(e.text);
        files[e.text].push_back(&e);
    }
    std::ostringstream pot;
    pot << "# The voice lines of Lollyvale: what the heroine says, one sentence a message.\n"
           "# Say it as you would to a child of four: short, warm, the same meaning. A line must end\n"
           "# before the wait noted above it; a line with a wait to fill should fill most of it.\n"
           "#\n"
           "#, fuzzy\n"
           "msgid \"\"\n"
           "msgstr \"\"\n"
           "\"Project-Id-Version: lollyvale-voices\\n\"\n"
           "\"Language: \\n\"\n"
           "\"MIME-Version: 1.0\\n\"\n"
           "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
           "\"Content-Transfer-Encoding: 8bit\\n\"\n";
    for (const std::string& text : order) {
        pot << "\n";
        // The waits and the letter hint are taken from the first entry that speaks the sentence;
        // the file names below are listed for all of them.
        const Entry& first = *files[text].front();
        if (first.fillSeconds > 0)
            pot << "#. The scene waits " << first.fillSeconds << " s: fill most of it, end before it.\n";
        if (first.maxSeconds > 0)
            pot << "#. The scene stops this line after " << first.maxSeconds << " s.\n";
        if (isLetterLine(first.name))
            pot << "#. Say the letter by its name in your language, written out as it is spoken.\n";
        for (const Entry* e : files[text])
            pot << "#. sounds/" << e->name << "\n";
        // The translation is left empty for the translator to fill in. poString escapes the
        // sentence so that it reads back as the same id.
        pot << "msgid " << poString(text) << "\nmsgstr \"\"\n";
    }
    return pot.str();
}

// Each credit ends with a line break, so the one put before it makes an empty line between the
// notices.
std::string languagesNotice() {
    std::string notice;
    for (const Language& language : languages())
        notice += "\n" + language.credit;
    return notice;
}

} // namespace lv::assets
