// The recipes of the pack generator: how each kind of catalogue entry is made. Every recipe carries a
// version number that goes into the entry's stamp; bump it when the recipe's output changes so that
// the next build remakes exactly the entries it touches.
#pragma once

#include "tools/assets/Catalogue.h"
#include "tools/assets/gen/Paint.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace lv::assets {

// Bumped when the generator changes in a way that touches every entry.
constexpr int kGeneratorVersion = 3;

struct Job {
    std::string packDir;    // the pack folder (with images/, sounds/ ...)
    std::string workDir;    // an empty scratch folder of this entry's own
    std::string previewDir; // where review pictures go (outside the pack); empty: none
};

// Pictures ----------------------------------------------------------------------------------------
using DrawFn = std::function<std::unique_ptr<Canvas>(const Entry&)>;
struct PictureRecipe {
    int version = 1;
    DrawFn draw;
};
using PictureBook = std::map<std::string, PictureRecipe>;
// A word a picture writes: the English one, or the entry's translation when it is a language's copy
// (the words are message ids of the catalogues in po/).
inline std::string pictureWord(const Entry& e, const char* english) {
    return e.text.empty() ? std::string(english) : e.text;
}

void addShellPictures(PictureBook& book);
void addBoardPictures(PictureBook& book);
void addGamePictures(PictureBook& book);
void addKitchenPictures(PictureBook& book);
void addKitchenMixingPictures(PictureBook& book);
const PictureBook& pictureBook();

// Sounds, voices and music -------------------------------------------------------------------------
int soundRecipeVersion(const Entry& e);
bool hasSoundRecipe(const Entry& e);
std::string makeSound(const Entry& e, const Job& job); // empty on success, else the reason
// The pack's notice: what the pack is made with, and the credits the voice's licence asks for.
std::string packNotice();

// Skeletons ---------------------------------------------------------------------------------------
// Seconds that a named voice file plays, measured on the generated pack (0 if unknown).
using VoiceLength = std::function<double(const std::string& file)>;
// What the skeleton's output depends on beyond its name: recipe version and the timed voice lengths.
std::string skeletonRecipeKey(const Entry& e, const VoiceLength& voiceLength);
bool hasSkeletonRecipe(const Entry& e);
std::string makeSkeleton(const Entry& e, const Job& job, const VoiceLength& voiceLength);

// Particles ---------------------------------------------------------------------------------------
int particleRecipeVersion(const Entry& e);
bool hasParticleRecipe(const Entry& e);
std::string makeParticle(const Entry& e, const Job& job);

// Contact sheet -------------------------------------------------------------------------------------
// One PNG showing every picture of the pack with its name.
std::string makeContactSheet(const std::string& packDir, const std::string& sheetPath);
// Pictures of whole scenes laid out from the pack, for review (scene-*.png in previewDir).
std::string makeScenePreviews(const std::string& packDir, const std::string& previewDir);

} // namespace lv::assets
