#pragma once
// TextureCache: pictures by file name, loaded once.
//
// A bare name is looked up in the asset pack and kept. An absolute path is read from disk every time
// it is asked for, so a picture the game has just saved shows as it is now. A missing or unreadable
// picture gives the checkered placeholder and one log line naming the file, once per name.
#include "engine/render/Texture.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace eng {

class TextureCache {
  public:
    // The picture of `file` (bare name or absolute path); never null: a placeholder when missing.
    Ptr<Texture> get(const std::string& file);
    // The picture if it is cached, else null (no loading).
    Ptr<Texture> find(const std::string& file) const;
    // Drops one picture, or all; textures in use live on with their sprites.
    void remove(const std::string& file);
    void clear();
    size_t size() const { return textures_.size(); }

  private:
    Ptr<Texture> load(const std::string& file);

    std::unordered_map<std::string, Ptr<Texture>> textures_;
    std::unordered_set<std::string> reportedMissing_;
};

} // namespace eng
