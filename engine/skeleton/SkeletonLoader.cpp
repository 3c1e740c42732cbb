/*
 * Loads a skeleton file and its atlas into one shared, read-only SkeletonData. The atlas is read
 * and parsed first, because the skeleton is parsed against its regions. An unreadable or malformed
 * file ends in a logged error and an empty skeleton, never null, while parts that were merely
 * skipped are gathered into one warning.
 */
#include "engine/core/Assets.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonNode.h"

#include <sys/stat.h>

namespace eng {

namespace {

bool isFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A bare name is looked up in the asset pack; a path (or a name the pack lacks) is taken as it is.
std::string resolve(const std::string& name) {
    if (Services* engine = Services::current()) {
        std::string path = engine->assets().fullPath(name);
        if (!path.empty())
            return path;
    }
    return name;
}

// "art/hero.atlas" gives "art"; a name without a slash gives an empty string.
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The file's text, or an error.
bool readFile(const std::string& name, FileKind kind, std::string& textOut, std::string& error) {
    bool missing = false;
    if (readOutsideFile(resolve(name), kind, textOut, error, &missing))
        return true;
    // A missing file is reported by the name the caller gave; other failures keep the reader's own
    // message.
    if (missing)
        error = name + " is missing";
    return false;
}

// Page pictures are found in the pack by name; a picture beside an atlas that is not in the pack
// (a studio's folder, a test fixture) is taken from there.
void resolvePages(AtlasData& atlas, const std::string& atlasFile) {
    // Taken from the resolved path, so an atlas asked for by a bare name still leads to the folder
    // it really lies in.
    std::string folder = folderOf(resolve(atlasFile));
    Services* engine = Services::current();
    for (AtlasPage& page : atlas.pages) {
        if (engine && engine->assets().exists(page.name))
            continue;
        std::string beside = folder.empty() ? page.name : folder + "/" + page.name;
        // If the picture is in neither place, the page keeps the file name the parser gave it, and
        // the texture cache answers with its placeholder when the page is drawn.
        if (isFile(beside))
            page.file = beside;
    }
}

// Keeps the log line short: 11 notes give the first eight and "; and 3 more".
std::string summary(const std::vector<std::string>& notes) {
    constexpr size_t kShown = 8;
    std::string out;
    for (size_t i = 0; i < notes.size() && i < kShown; ++i)
        out += (i ? "; " : "") + notes[i];
    if (notes.size() > kShown)
        out += "; and " + std::to_string(notes.size() - kShown) + " more";
    return out;
}

// The result has no bones, slots or animations, so a node built on it draws nothing and its
// animation lookups fail without special handling.
std::shared_ptr<const SkeletonData> emptySkeleton(const std::string& skeletonFile,
                                                  const std::string& atlasFile, const std::string& why) {
    log::error("Skeleton", skeletonFile, " with ", atlasFile, ": ", why, "; the skeleton is left empty");
    auto data = std::make_shared<SkeletonData>();
    data->name = skeletonFile;
    return data;
}

} // namespace

std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& skeletonFile,
                                                     const std::string& atlasFile, float scale) {
    std::string atlasText, skeletonText, error;
    // The atlas is read first and a failure stops there, so the error belongs to the first file
    // that could not be read.
    if (!readFile(atlasFile, FileKind::Atlas, atlasText, error) ||
        !readFile(skeletonFile, FileKind::Skeleton, skeletonText, error))
        return emptySkeleton(skeletonFile, atlasFile, error);

    AtlasParseResult atlas = parseAtlas(atlasText);
    if (!atlas.error.empty())
        return emptySkeleton(skeletonFile, atlasFile, atlasFile + ": " + atlas.error);
    // Must come before parseSkeleton, which is handed this atlas with its page files already
    // settled.
    resolvePages(atlas.atlas, atlasFile);

    SkeletonParseResult parsed = parseSkeleton(skeletonText, atlas.atlas, scale);
    if (!parsed.data)
        return emptySkeleton(skeletonFile, atlasFile, skeletonFile + ": " + parsed.error);
    parsed.data->name = skeletonFile;

    // Atlas notes come first and so take the shown places first: 6 from the atlas and 5 from the
    // skeleton show all 6, then 2, then "and 3 more".
    std::vector<std::string> notes = atlas.notes;
    notes.insert(notes.end(), parsed.notes.begin(), parsed.notes.end());
    if (!notes.empty())
        log::warn("Skeleton", skeletonFile, " with ", atlasFile, ": skipped ", summary(notes));
    return parsed.data;
}

} // namespace eng
