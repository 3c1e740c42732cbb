#include "engine/render/TextureCache.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
bool isAbsolute(const std::string& file) {
    return !file.empty() && file[0] == '/';
}
} // namespace

Ptr<Texture> TextureCache::get(const std::string& file) {
    if (!isAbsolute(file)) {
        auto it = textures_.find(file);
        if (it != textures_.end())
            return it->second;
    }
    Ptr<Texture> texture = load(file);
    textures_[file] = texture;
    return texture;
}

Ptr<Texture> TextureCache::find(const std::string& file) const {
    auto it = textures_.find(file);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::remove(const std::string& file) {
    textures_.erase(file);
}

void TextureCache::clear() {
    textures_.clear();
}

Ptr<Texture> TextureCache::load(const std::string& file) {
    Engine* engine = Engine::current();
    std::string path = isAbsolute(file) || !engine ? file : engine->assets().fullPath(file);
    Ptr<Texture> texture = path.empty() ? nullptr : Texture::createFromFile(path);
    if (texture)
        return texture;
    if (reportedMissing_.insert(file).second)
        log::warn("Texture", path.empty() ? "missing picture " : "unreadable picture ",
                  file.empty() ? "(no name)" : file, "; showing a placeholder");
    return Texture::createPlaceholder();
}

} // namespace eng
