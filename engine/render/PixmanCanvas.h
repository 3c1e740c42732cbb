#pragma once
// PixmanCanvas: composes frames on the processor with pixman.
//
// Pictures are premultiplied 32-bit pixels in the output's channel order (CanvasPicture), owned by
// whoever made them; the canvas only wraps them in pixman images. It draws plain rectangles, copies,
// and batches of triangles in SDL's vertex layout whose colour modulates the picture. Two triangles
// that make an affine quad (a sprite, a particle, a turned or scaled picture) are composed as one
// picture under a transform, sampled nearest, as SDL's software renderer samples them; other
// triangles are cut out through a coverage mask. Like SDL's, a picture scaled upright is filtered
// (bilinear, its edges kept sharp), and a turned one is sampled nearest.
//
// What costs is sampling, so little of it is done: a picture placed alike frame after frame is drawn
// from a copy of it as placed (PlacedCopies), and a turned one that nothing modulates is blended in
// one pass (NearestOver) rather than through pixman's general way. Both give the very pixels pixman's
// sampling gives.
//
// A frame is drawn in bands of rows. With two lanes (the calling thread and one worker), each lane
// takes the next band left, so a heavy frame takes half the time on two cores, and a lane slowed by
// another program on its core takes fewer. Every lane keeps its own
// pixman images over the shared pixels (a pixman image must not be changed from two threads at once),
// made when a picture is first drawn and let go when it has not been drawn for a while: a frame that
// shows what the last one showed allocates nothing.
//
// In the page (WebAssembly) frames are drawn with WebGL and BrowserCanvas.cpp stands in for
// PixmanCanvas.cpp: a change to what this header declares is made there too.
#include "engine/render/PlacedCopies.h"

#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

union pixman_image;
struct pixman_box32;
struct pixman_transform;

namespace eng {

// Premultiplied pixels, rows top to bottom, `stride` bytes apart, in a pixman format code.
struct CanvasPicture {
    uint32_t* bits = nullptr;
    int width = 0, height = 0;
    int stride = 0;
    uint32_t format = 0;
    bool white = false;   // every pixel white at its opacity: a tint is its opacity times the colour
    uint32_t version = 0; // changes whenever the pixels do
    bool valid() const { return bits && width > 0 && height > 0; }
};

// How what is drawn meets what is there: replace it, blend over it, or add to it.
enum class CanvasBlend { Replace, Over, Add };

// One thread's drawing: a destination, a clip, and the images it keeps.
class CanvasLane {
  public:
    // `copies` (shared by the lanes of a canvas, or null) keeps pictures as placed.
    explicit CanvasLane(PlacedCopies* copies = nullptr);
    ~CanvasLane();
    CanvasLane(const CanvasLane&) = delete;
    CanvasLane& operator=(const CanvasLane&) = delete;

    // Later draws go into `destination`, inside `clip` (destination pixels), and only into the parts of
    // it in `parts` when given (which must outlive the drawing).
    void begin(const CanvasPicture& destination, const SDL_Rect& clip,
               const std::vector<SDL_Rect>* parts = nullptr);
    // Narrows the clip to its part inside `area`.
    void narrow(const SDL_Rect& area);
    const SDL_Rect& clip() const { return clip_; }
    // A plain rectangle; its edges are rounded to whole pixels.
    void fill(const SDL_FRect& rect, SDL_Color colour, CanvasBlend blend);
    // A whole picture copied onto a rectangle of its size.
    void copy(const CanvasPicture& source, const SDL_FRect& rect, CanvasBlend blend);
    // Triangles by index; `source` null draws them in the vertices' colour. A bad index is skipped.
    void drawTriangles(const CanvasPicture* source, CanvasBlend blend, const SDL_Vertex* vertices,
                       int vertexCount, const int* indices, int indexCount);
    // Lets go of images not used since `frame` minus a few frames (call once a frame).
    void prune(uint64_t frame);

  private:
    // How an image is read: copied as it is, sampled nearest, filtered (edges padded), or copied as
    // a mask whose channels cover each on their own.
    enum class Sampling { Copy, Nearest, Filtered, Coverage };
    struct Key {
        const uint32_t* bits;
        int x, y, width, height, stride;
        uint32_t format;
        Sampling sampling;
        bool operator==(const Key& o) const {
            return bits == o.bits && x == o.x && y == o.y && width == o.width && height == o.height &&
                   stride == o.stride && format == o.format && sampling == o.sampling;
        }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Held {
        pixman_image* image;
        uint64_t lastFrame;
    };
    pixman_image* imageOf(const CanvasPicture& picture, const SDL_Rect& part, Sampling sampling);
    void drawQuad(const CanvasPicture* source, CanvasBlend blend, const SDL_Vertex& a, const SDL_Vertex& b,
                  const SDL_Vertex& d);
    void drawTriangle(const CanvasPicture* source, CanvasBlend blend, const SDL_Vertex& a,
                      const SDL_Vertex& b, const SDL_Vertex& c);
    // Composes `source` (already placed) through the colour's modulation onto `box`.
    // A white source is tinted in one composite: the colour through the picture as a mask.
    void compose(pixman_image* source, int srcX, int srcY, CanvasBlend blend, SDL_Color colour,
                 const SDL_Rect& box, bool exactCopy, bool whiteSource = false);
    bool clipBox(float minX, float minY, float maxX, float maxY, SDL_Rect& box) const;
    // A turned picture blended over in one pass (NearestOver) where nothing modulates it; false when
    // pixman must compose it.
    bool blendTurned(const CanvasPicture& source, const SDL_Rect& part, const pixman_transform& transform,
                     CanvasBlend blend, SDL_Color colour, const SDL_Rect& box);
    // The pixels from x0, y0 to x1, y1 (not included) inside the destination.
    SDL_Rect inDestination(int x0, int y0, int x1, int y1) const;
    // The picture as `sampled` places it over `placed`, from a copy made when it stays put; null when
    // there is none (yet). The copy is read as `copying` says.
    pixman_image* placedCopy(const CanvasPicture& picture, const SDL_Rect& part, Sampling sampling,
                             pixman_image* sampled, const pixman_transform& transform, const SDL_Rect& placed,
                             Sampling copying);
    pixman_image* solid(SDL_Color premultiplied);
    bool prepareMask(int width, int height);

    PlacedCopies* copies_;
    std::unordered_map<Key, Held, KeyHash> images_;
    pixman_image* destination_ = nullptr;
    CanvasPicture destinationPicture_;
    SDL_Rect clip_{};
    const std::vector<SDL_Rect>* parts_ = nullptr;
    std::vector<pixman_box32> partBoxes_; // the parts inside the clip
    pixman_image* colour_ = nullptr;      // 1 × 1, repeated: a solid colour whose pixel is set before use
    uint32_t colourPixel_ = 0;
    pixman_image* alpha_ = nullptr; // the same, for an opacity
    uint32_t alphaPixel_ = 0;
    pixman_image* tint_ = nullptr; // the same with component alpha, for a colour tint
    uint32_t tintPixel_ = 0;
    pixman_image* mask_ = nullptr; // coverage of triangles that are not quads
    std::vector<uint32_t> maskBits_;
    int maskWidth_ = 0, maskHeight_ = 0;
    uint64_t frame_ = 0;
};

class PixmanCanvas {
  public:
    // `lanes` 1 or 2 (two threads draw a frame).
    explicit PixmanCanvas(int lanes);
    ~PixmanCanvas();
    PixmanCanvas(const PixmanCanvas&) = delete;
    PixmanCanvas& operator=(const PixmanCanvas&) = delete;

    // The pixman format of an SDL pixel format that the canvas can draw into (0 when none).
    static uint32_t formatOfSdl(uint32_t sdlFormat);
    // The format pictures take to be composed fastest onto `outputFormat` (the same order, with alpha).
    static uint32_t pictureFormatFor(uint32_t outputFormat);
    // Straight RGBA 8888 pixels into premultiplied ones of `format` (already premultiplied: reordered).
    static void packRow(const uint8_t* rgba, uint32_t* out, int width, uint32_t format, bool premultiplied);
    // Pixels of `format` back to RGBA 8888, as they are (premultiplied stays premultiplied).
    static void unpackRow(const uint32_t* in, uint8_t* rgba, int width, uint32_t format);

    int lanes() const { return static_cast<int>(lanes_.size()); }
    // Runs `draw` over `clip` of `destination` (only over `parts` of it, when given): in bands shared
    // among the lanes when `banded`, else once on the first lane. Returns when every lane is done.
    void run(const CanvasPicture& destination, const SDL_Rect& clip, bool banded,
             const std::function<void(CanvasLane&)>& draw, const std::vector<SDL_Rect>* parts = nullptr);
    // Called once a frame: lanes let go of images that are no longer drawn.
    void endFrame();
    // The picture whose pixels are at `bits` goes away: its placed copies go with it.
    void forgetPicture(const uint32_t* bits);
    const PlacedCopies& placedCopies() const { return copies_; }

    static constexpr int kBandRows = 64;

  private:
    void runBands(int lane);
    bool meetsParts(const SDL_Rect& band) const;
    void dealBands();
    void work();

    PlacedCopies copies_;
    std::vector<std::unique_ptr<CanvasLane>> lanes_;
    uint64_t frame_ = 0;
    // The job the lanes share while run() waits.
    CanvasPicture jobDestination_;
    SDL_Rect jobClip_{};
    const std::vector<SDL_Rect>* jobParts_ = nullptr;
    const std::function<void(CanvasLane&)>* jobDraw_ = nullptr;
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::vector<SDL_Rect> jobBands_; // reused: the bands to draw, taken in order
    size_t nextBand_ = 0;
    int bandsDrawing_ = 0;
    uint64_t jobNumber_ = 0;
    bool stopping_ = false;
};

} // namespace eng
