#include "engine/render/TextureCache.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"

#include <algorithm>
#include <sys/stat.h>
#include <thread>

namespace eng {

namespace {
bool isAbsolute(const std::string& file) {
    return !file.empty() && file[0] == '/';
}
} // namespace

TextureCache::FileStamp TextureCache::stampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {};
    return {static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
            static_cast<long long>(st.st_size), static_cast<unsigned long long>(st.st_ino)};
}

Ptr<Texture> TextureCache::get(const std::string& file) {
    auto it = textures_.find(file);
    FileStamp stamp;
    if (isAbsolute(file)) {
        stamp = stampOf(file);
        auto known = stamps_.find(file);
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

void TextureCache::remove(const std::string& file) {
    textures_.erase(file);
}

size_t TextureCache::removeUnused() {
    size_t removed = 0;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second && it->second->referenceCount() == 1) {
            it = textures_.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

void TextureCache::releasePicturesOfGoneScenes(const Director& director) {
    const Scene* running = director.getRunningScene();
    if (running != lastScene_) {
        lastScene_ = running;
        purgePending_ = true;
    }
    if (purgePending_ && !director.isInTransition() && !director.isSceneSwitchPending()) {
        purgePending_ = false;
        removeUnused();
    }
}

void TextureCache::clear() {
    textures_.clear();
}

PictureDecoder& TextureCache::decoder() {
    if (!decoder_) {
        unsigned cores = std::thread::hardware_concurrency();
        decoder_ = std::make_unique<PictureDecoder>(
            static_cast<int>(std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 4u)));
    }
    return *decoder_;
}

Ptr<Texture> TextureCache::load(const std::string& file) {
    Services* engine = Services::current();
    std::string path = isAbsolute(file) || !engine ? file : engine->assets().fullPath(file);
    // Pack pictures never change, so they can be decoded later; a file given by its path (a picture the
    // game saves) is read now, as it is now.
    int width = 0, height = 0;
    if (!path.empty() && readPictureSize(path, width, height) && !isWithinPictureBound(width, height)) {
        if (reportedMissing_.insert(file).second)
            log::warn("Texture", "picture ", file, " is ", width, "x", height, " pixels, larger than the ",
                      kLargestPictureSide, "x", kLargestPictureSide,
                      " the game draws; showing a placeholder");
        return Texture::createPlaceholder();
    }
    if (!path.empty() && !isAbsolute(file) && readPngSize(path, width, height))
        return Texture::createDecoding(path, width, height, decoder().decode(path));
    Ptr<Texture> texture = path.empty() ? nullptr : Texture::createFromFile(path);
    if (texture)
        return texture;
    if (reportedMissing_.insert(file).second)
        log::warn("Texture", path.empty() ? "missing picture " : "unreadable picture ",
                  file.empty() ? "(no name)" : file, "; showing a placeholder");
    return Texture::createPlaceholder();
}

} // namespace eng
