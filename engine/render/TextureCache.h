#pragma once
// TextureCache: pictures by file name, loaded once.
//
// A bare name is looked up in the asset pack and kept. An absolute path is checked on disk every time
// it is asked for and read again when the file has changed (time, size or the file itself, as after
// an atomic save), so a picture the game has just saved shows as it is now. A missing or unreadable
// picture gives the checkered placeholder and one log line naming the file, once per name.
//
// Pictures the game will soon show (the next scene's, an animation's next frames) can be decoded ahead
// on the picture threads; asking for one of them then costs neither a file read nor a wait. Pictures
// decoded ahead that nobody has asked for by the time the next scene has settled are let go.
#include "engine/core/Director.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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
    // Lets go of every picture nothing but the cache holds (after a scene has gone), and of the pictures
    // decoded ahead that nobody asked for.
    size_t removeUnused();
    // Lets go of one picture if nothing but the cache holds it (a frame an animation has shown); true
    // when it went.
    bool removeIfUnused(const std::string& file);
    // Starts decoding pack pictures (bare names) that are neither cached nor decoding ahead already.
    void decodeAhead(const std::vector<std::string>& files);
    // Lets go of a picture decoded ahead that will not be asked for after all (a frame skipped over).
    void forgetAhead(const std::string& file) { ahead_.erase(file); }
    // Pictures decoded ahead and not asked for yet.
    size_t aheadCount() const { return ahead_.size(); }
    // Of those, the ones whose pixels are done.
    size_t aheadDecoded() const;
    // Decodes asked of the picture threads since the start (ahead or on demand).
    size_t decodesAsked() const { return decoder_ ? decoder_->decodesAsked() : 0; }
    // Where pictures decode on the main loop: decodes the oldest waiting one; false when none waits.
    bool decodeWaitingPicture() { return decoder_ && decoder_->decodeNext(); }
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
    Ptr<Texture> takeAhead(const std::string& file);
    PictureDecoder& decoder();

    std::unique_ptr<PictureDecoder> decoder_; // goes last, after finishing what it was decoding
    std::unordered_map<std::string, Ptr<Texture>> textures_;
    std::unordered_map<std::string, FileStamp> stamps_; // absolute paths only
    struct Ahead {
        std::string path;
        PendingPicture pixels;
    };
    std::unordered_map<std::string, Ahead> ahead_;
    // The pixel size of pack PNGs read once (pack files never change): a scene made again reads no headers.
    struct PngSize {
        int width = 0, height = 0;
    };
    std::unordered_map<std::string, PngSize> pngSizes_;
    std::unordered_set<std::string> reportedMissing_;
    const Scene* lastScene_ = nullptr;
    bool purgePending_ = false;
};

} // namespace eng
