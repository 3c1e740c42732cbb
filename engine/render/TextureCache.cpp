/*
 * Hands out textures by name from a map and falls back to load when the map has no entry it can
 * use. For a pack name, load tries the cheapest source first: a decode already started, then a
 * remembered PNG size, then the file's header, then the whole file. Sprites share the cached
 * textures through reference counts, and a count of one marks a picture only the map holds. Scene
 * changes are noticed by comparing the running scene with the one seen at the previous call, so
 * that check has to run regularly.
 */
#include "engine/render/TextureCache.h"

#include "engine/core/Assets.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/core/Threads.h"

#include <algorithm>
#include <chrono>
#include <sys/stat.h>

namespace eng {

namespace {
bool isAbsolute(const std::string& file) {
    return !file.empty() && file[0] == '/';
}
} // namespace

// A file that cannot be examined gives the default stamp, whose size of -1 tells get that there is
// nothing to compare.
TextureCache::FileStamp TextureCache::stampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {};
    // Seconds and nanoseconds become one number: 5 s and 20 ns give 5000000020, so two saves
    // within one second can still differ.
    return {static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
            static_cast<long long>(st.st_size), static_cast<unsigned long long>(st.st_ino)};
}

Ptr<Texture> TextureCache::get(const std::string& file) {
    auto it = textures_.find(file);
    FileStamp stamp;
    if (isAbsolute(file)) {
        // Taken before the file is read: if it is replaced during the read, the stored stamp is
        // the older one and the next call reads again.
        stamp = stampOf(file);
        auto known = stamps_.find(file);
        // Two stamps of a missing file are equal, so without the size test its placeholder would
        // be kept; with it, each call tries the file again.
        bool unchanged = known != stamps_.end() && known->second == stamp && stamp.size >= 0;
        if (it != textures_.end() && unchanged)
            return it->second;
    } else if (it != textures_.end()) {
        return it->second;
    }
    Ptr<Texture> texture = load(file);
    textures_[file] = texture;
    if (isAbsolute(file))
        stamps_[file] = stamp;
    return texture;
}

Ptr<Texture> TextureCache::find(const std::string& file) const {
    auto it = textures_.find(file);
    return it == textures_.end() ? nullptr : it->second;
}

// An absolute path's stamp may stay behind; get also needs the map entry, so the stamp alone never
// counts as a hit.
void TextureCache::remove(const std::string& file) {
    textures_.erase(file);
}

size_t TextureCache::removeUnused() {
    ahead_.clear();
    size_t removed = 0;
    for (auto it = textures_.begin(); it != textures_.end();) {
        // The one reference left is the map's own; a picture held by a sprite counts at least two
        // and stays.
        if (it->second && it->second->referenceCount() == 1) {
            // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
            it = textures_.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

bool TextureCache::removeIfUnused(const std::string& file) {
    auto it = textures_.find(file);
    if (it == textures_.end() || !it->second || it->second->referenceCount() != 1)
        return false;
    textures_.erase(it);
    return true;
}

size_t TextureCache::aheadDecoded() const {
    return static_cast<size_t>(std::count_if(ahead_.begin(), ahead_.end(), [](const auto& entry) {
        // A wait of zero seconds only asks for the state and does not block the caller.
        return entry.second.pixels.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }));
}

void TextureCache::decodeAhead(const std::vector<std::string>& files) {
    Services* engine = Services::current();
    if (!engine)
        return;
    for (const std::string& file : files) {
        // Testing ahead_ also covers a name listed twice: the second finds the first one's entry
        // and starts no second decode.
        if (file.empty() || isAbsolute(file) || textures_.count(file) || ahead_.count(file))
            continue;
        std::string path = engine->assets().fullPath(file);
        // A name the pack lacks is passed over silently here; the warning comes when get is asked
        // for it.
        if (!path.empty())
            ahead_[file] = {path, decoder().decode(path)};
    }
}

void TextureCache::releasePicturesOfGoneScenes(const Director& director) {
    const Scene* running = director.getRunningScene();
    // The remembered scene is only compared, never dereferenced, so it may point to one that is
    // already destroyed.
    if (running != lastScene_) {
        lastScene_ = running;
        purgePending_ = true;
    }
    bool outgoingGone = !director.isInTransition() || !director.getTransition().outgoing;
    // The request waits until the transition has dropped the outgoing scene and no switch is
    // pending. Purging earlier would find that scene's pictures still referenced, keep them, and
    // use up the request.
    if (purgePending_ && outgoingGone && !director.isSceneSwitchPending()) {
        purgePending_ = false;
        removeUnused();
    }
}

void TextureCache::clear() {
    textures_.clear();
}

// Created on first use, so a cache that decodes nothing starts no threads. One core is left for
// the rest of the game: 1 core gives 1 thread, 4 give 3, 8 give 4; without thread support the
// count is 0.
PictureDecoder& TextureCache::decoder() {
    if (!decoder_) {
        int cores = usableCores();
        decoder_ = std::make_unique<PictureDecoder>(kHasThreads ? std::clamp(cores - 1, 1, 4) : 0);
    }
    return *decoder_;
}

Ptr<Texture> TextureCache::load(const std::string& file) {
    if (Ptr<Texture> ahead = takeAhead(file))
        return ahead;
    // The size of a pack PNG seen before is enough to create the texture while its pixels decode,
    // without reading the header again.
    auto known = pngSizes_.find(file);
    if (known != pngSizes_.end()) {
        std::string path = Services::current() ? Services::current()->assets().fullPath(file) : "";
        if (!path.empty())
            return Texture::createDecoding(path, known->second.width, known->second.height,
                                           decoder().decode(path));
    }
    Services* engine = Services::current();
    std::string path = isAbsolute(file) || !engine ? file : engine->assets().fullPath(file);
    // Pack pictures never change, so they can be decoded later; a file given by its path (a picture the
    // game saves) is read now, as it is now.
    int width = 0, height = 0;
    bool png = false;
    bool sized = !path.empty() && readPictureSize(path, width, height, &png);
    // Judged from the header alone, so an oversized picture is refused before its pixels are
    // decoded.
    if (sized && !isWithinPictureBound(width, height)) {
        // The insert succeeds only the first time; the set is shared with the warning below, so a
        // name gets one line whichever reason comes first.
        if (reportedMissing_.insert(file).second)
            log::warn("Texture", "picture ", file, " is ", width, "x", height, " pixels, larger than the ",
                      kLargestPictureSide, "x", kLargestPictureSide,
                      " the game draws; showing a placeholder");
        return Texture::createPlaceholder();
    }
    if (sized && png && !isAbsolute(file)) {
        pngSizes_[file] = {width, height};
        return Texture::createDecoding(path, width, height, decoder().decode(path));
    }
    Ptr<Texture> texture = path.empty() ? nullptr : Texture::createFromFile(path);
    if (texture)
        return texture;
    if (reportedMissing_.insert(file).second) {
        OutsideFile look(path, FileKind::Picture); // why it was not read, if it was not
        log::warn("Texture", path.empty() ? "missing picture " : "unreadable picture ",
                  file.empty() ? "(no name)" : file,
                  path.empty() || look.ok() ? "" : " (" + look.error() + ")", "; showing a placeholder");
    }
    return Texture::createPlaceholder();
}

// A picture decoded ahead: its size comes with its pixels when they are done, else from its header
// (read now, as for any picture); the pixels are never decoded twice.
Ptr<Texture> TextureCache::takeAhead(const std::string& file) {
    auto it = ahead_.find(file);
    if (it == ahead_.end())
        return nullptr;
    // Moved out before the erase destroys the entry; a later request for the same name goes the
    // ordinary way.
    Ahead ahead = std::move(it->second);
    ahead_.erase(it);
    int width = 0, height = 0;
    if (ahead.pixels.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        const std::shared_ptr<DecodedPicture>& picture = ahead.pixels.get();
        if (!picture || picture->rgba.empty())
            return nullptr; // read as any other picture, with its warning
        width = picture->width, height = picture->height;
    } else {
        auto known = pngSizes_.find(file);
        if (known != pngSizes_.end())
            width = known->second.width, height = known->second.height;
        else if (!readPngSize(ahead.path, width, height) || !isWithinPictureBound(width, height))
            return nullptr;
    }
    // Remembered so that, once this texture is released, loading the name again skips the header.
    pngSizes_[file] = {width, height};
    return Texture::createDecoding(ahead.path, width, height, std::move(ahead.pixels));
}

} // namespace eng
