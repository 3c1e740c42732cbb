// The pack's languages besides English: for each, the festival voice that speaks it, and the
// catalogues of its translations in po/.
//
// A language's voice lines are the English entries with their sentences translated: the catalogue
// po/voices/<code>.po has the English sentence as the message id. They go to sounds/<code>/ under the
// English file names, with the English lines' waits, spoken and levelled as the English ones are. A
// sentence the catalogue does not translate (or marks fuzzy) gets no file: the game speaks it in
// English. The program's own texts (po/<code>.po) are compiled into locale/<code>.mo in the pack.
#pragma once

#include "tools/assets/Catalogue.h"

#include <string>
#include <vector>

namespace lv::assets {

// Bumped when the languages' voice lines change in how they are spoken or paced.
constexpr int kTranslatedVoiceVersion = 2;

struct SpeakingVoice {
    std::string festivalVoice; // the festival function that selects it, e.g. "voice_lp_diphone"
    std::string encoding;      // the text encoding the voice reads ("" for plain ASCII English)
    bool hts = false;          // paced by its HTS engine's rate; a diphone voice by stretching
};

struct Language {
    std::string code; // the folder's name: "it"
    std::string name; // in English, for messages
    SpeakingVoice voice;
    std::string credit; // the notice its voice's licence asks for
};

const std::vector<Language>& languages();
// The voice of a language code; "" (or an unknown code) is the English voice.
const SpeakingVoice& voiceOf(const std::string& language);

// The text in the voice's encoding; false with `error` when a character has no place in it.
bool encodeForVoice(const std::string& utf8, const SpeakingVoice& voice, std::string& out,
                    std::string& error);

// The voice entries of every language whose catalogue translates them. Catalogues are compiled with
// msgfmt in `workDir`; a missing or broken one is a problem, and so is an untranslated line.
std::vector<Entry> languageVoices(const std::vector<Entry>& english, const std::string& poDir,
                                  const std::string& workDir, std::vector<std::string>& problems);

// The language copies of the pictures that write a word a child is shown (the title's ribbon, the
// fridge's label): the English entries with the word's translation from po/<code>.po as their text,
// for images/<code>/. A language that does not translate the word keeps the English picture.
std::vector<Entry> languagePictures(const std::vector<Entry>& english, const std::string& poDir,
                                    const std::string& workDir, std::vector<std::string>& problems);

// Compiles each language's catalogue of texts into locale/<code>.mo in the pack. Empty on success.
std::string writeTextCatalogues(const std::string& poDir, const std::string& packDir,
                                const std::string& workDir);

// The translators' template of the voice lines: every English sentence, with its files and its wait.
std::string voicesTemplate(const std::vector<Entry>& english);

// The English file name of a language's entry ("it/a.mp3" → "a.mp3").
std::string englishNameOf(const Entry& e);

// The notice's credits for the languages' voices.
std::string languagesNotice();

} // namespace lv::assets
