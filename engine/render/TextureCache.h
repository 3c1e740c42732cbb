#pragma once
// TextureCache: pictures by file name, loaded once.
//
// A bare name is looked up in the asset pack and kept. An absolute path is checked on disk every time
// it is asked for and read again when the file has changed (time, size or the file itself, as after
// an atomic save), so a picture the game has just saved shows as it is now. A missing or unreadable
// picture gives the checkered placeholder and one log line naming the file, once per name.
#include "engine/core/Director.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/Texture.h"

#include <memory>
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
    // Lets go of every picture nothing but the cache holds (after a scene has gone).
    size_t removeUnused();
    // Once a scene and its transition are gone, lets go of the pictures only it used, so that memory
    // holds what the scenes on screen show. Called after every tick, whether frames are drawn or not.
    void releasePicturesOfGoneScenes(const Director& director);
    size_t size() const { return textures_.size(); }

  private:
    struct FileStamp {
        long long modifiedNs = -1, size = -1;
        unsigned long long inode = 0;
        bool operator==(const FileStamp& o) const {
            return modifiedNs == o.modifiedNs && size == o.size && inode == o.inode;
        }
    };
    static FileStamp stampOf(const std::string& path);
    Ptr<Texture> load(const std::string& file);
    PictureDecoder& decoder();

    std::unique_ptr<PictureDecoder> decoder_; // goes last, after finishing what it was decoding
    std::unordered_map<std::string, Ptr<Texture>> textures_;
    std::unordered_map<std::string, FileStamp> stamps_; // absolute paths only
    std::unordered_set<std::string> reportedMissing_;
    const Scene* lastScene_ = nullptr;
    bool purgePending_ = false;
};

} // namespace eng
