#pragma once
// SdlRenderer: the engine's Renderer over an SDL_Renderer.
//
// Design points (y up) are mapped to the output's pixels (y down) when vertices are added: the design
// area fills the output rectangle (the window, or a letterbox inside it). Geometry collects in one vertex
// list; a change of texture or blend mode, a flush, or a change of target draws what is pending in one
// SDL_RenderGeometry call. The draw list and the vertex lists are reused frame after frame.
//
// Fast paths: a quad whose colour is white and whose opacity is full is handed to SDL unmodulated; a
// wholly opaque picture is drawn with blending off; a picture drawn with the same tint or opacity frame
// after frame is drawn from a copy with that modulation baked in (made once, let go when unused).
// Device textures take the output's pixel layout, for which SDL's software copies are fastest.
//
// A frame is built first (the draw list and its batches) and drawn afterwards. Incremental (the
// window), the frame is kept from one frame to the next: a frame that changes nothing is not drawn,
// and one that changes a few parts redraws only those (clipped), from the same batches. SDL's software
// renderer keeps its output itself; on an accelerated one, whose screen is not kept after it is shown,
// the frame is drawn into a texture of the output's size that is kept, then copied to the screen.
//
// Composed with pixman (createPixman), there is no SDL_Renderer: the frame is drawn on the processor
// into the window's own surface or a buffer in memory, in bands over two threads where there are two
// cores, and pictures are kept premultiplied in the output's channel order. Everything above holds
// alike; SDL's device textures, render targets and baked copies are not used.
//
// Premultiplied textures are kept straight on the device, so Normal and Premultiplied blending both
// use SDL's blend equation and look alike on every SDL back end (the software one has no custom modes).
#include "engine/core/Director.h"
#include "engine/render/ChangedAreas.h"
#include "engine/render/PixmanCanvas.h"
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace eng {

class SdlRenderer final : public Renderer {
  public:
    // Draws through `renderer`, which it owns from now on (and `surface`, the headless target, if any).
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, Size designSize);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // SDL's software renderer on an in-memory RGBA32 surface of width × height pixels; null on failure.
    static std::unique_ptr<SdlRenderer> createSoftware(int width, int height, Size designSize);

    // Frames composed with pixman into the window's surface (SDL_GetWindowSurface; the caller shows
    // the changed area with SDL_UpdateWindowSurfaceRects), or into memory of width × height pixels;
    // null when the surface's pixel format is not one pixman composes.
    static std::unique_ptr<SdlRenderer> createPixman(SDL_Window* window, Size designSize, int lanes);
    static std::unique_ptr<SdlRenderer> createPixmanInMemory(int width, int height, Size designSize,
                                                             int lanes);
    // True when frames are composed with pixman.
    bool usesPixman() const { return canvas_ != nullptr; }
    // The pixman format pictures take on this renderer.
    uint32_t pictureFormat() const { return pictureFormat_; }
    // Wholly fills the current target (or the output) with a colour.
    void clearCurrent(Color4B colour);
    // Sends later draws into a texture made with Texture::createRenderTarget; false when it cannot be.
    bool pushTarget(Texture& target);

    // Null when frames are composed with pixman.
    SDL_Renderer* sdl() const { return renderer_; }
    // The window this renderer shows its frames in; null when it draws into memory.
    SDL_Window* window() const;
    // The in-memory surface of a headless renderer, else null.
    SDL_Surface* surface() const { return surface_; }
    // The size of the output in pixels.
    SDL_Point outputSize() const;
    Size designSize() const { return design_; }
    void setDesignSize(Size design);
    // Where the design area is drawn in the output, in pixels; the rest is cleared to the backdrop.
    void setOutputArea(const SDL_FRect& area);
    // The colour round the design area (black unless set).
    void setBackdrop(Color4B colour) { backdrop_ = colour; }
    const SDL_FRect& outputArea() const { return area_; }

    // Draws a frame of the Director: the running scene, or the transition between two scenes. The
    // output is cleared first and flushed at the end (not presented). Incremental, only the part that
    // changed since the last frame is drawn; false when nothing was (there is nothing to present).
    bool drawFrame(const Director& director);
    // On: the frame is kept between frames and drawFrame draws only what changed. Off: every frame is
    // drawn whole.
    void setIncremental(bool on);
    bool isIncremental() const { return incremental_; }
    // The next frame is drawn whole (the output was resized, uncovered or drawn over).
    void invalidateFrame() { keptValid_ = false; }
    // The part of the output the last drawFrame drew, in output pixels: the rectangle round all of it,
    // and the few rectangles it drew (to be shown; they do not overlap).
    const SDL_Rect& changedArea() const { return changed_; }
    const std::vector<SDL_Rect>& changedRects() const { return changedRects_; }
    // True for SDL's software renderer (its output keeps its pixels between frames).
    bool isSoftware() const { return software_; }
    // Off: every quad is handed to SDL as it comes, modulated and blended (for the bench's comparison).
    void setFastPaths(bool on) { fastPaths_ = on; }
    // On (the default): a transition that starts right after a frame of its outgoing scene was drawn
    // shows a copy of that frame, and the outgoing scene and its pictures go at once. Off: the outgoing
    // scene is drawn and held until the transition ends.
    void setPicturesOfOutgoingScenes(bool on) { outgoingPictures_ = on; }
    // The pixel layout of the device textures.
    uint32_t textureFormat() const { return textureFormat_; }
    // When pictures may be left out of a frame (the window), the bytes uploaded to the device in one
    // frame stay under this, and so does the time they take (4 ms), so that a scene full of new pictures
    // shows them over a few frames instead of stalling one. The first upload of a frame always goes.
    void setUploadBudget(size_t bytes) { uploadBudget_ = bytes; }
    // The output's pixels as RGBA 8888, top row first (the whole output, or the current target).
    std::vector<uint8_t> readPixels();
    // The same into a buffer of `size` bytes; false when it is smaller than the pixels or they cannot be
    // read.
    bool readPixelsInto(uint8_t* pixels, size_t size);
    // Makes a target texture wholly transparent, leaving the current target and clipping as they were.
    void clearTarget(SDL_Texture* target);

    // Sends later draws into a target texture of w × h pixels (render textures); pops restore.
    void pushTarget(SDL_Texture* target, int width, int height, const CanvasPicture& picture = {});
    void popTarget();

    // Draw calls of the frame drawn last (for the bench and tests).
    int drawCalls() const { return drawCalls_; }
    // Called with every batch just before it is drawn (the bench replays them through raw SDL).
    using BatchObserver =
        std::function<void(SDL_Texture* texture, SDL_BlendMode blend, const std::vector<SDL_Vertex>& vertices,
                           const std::vector<int>& indices)>;
    void setBatchObserver(BatchObserver observer) { batchObserver_ = std::move(observer); }

    void addTriangles(Texture* texture, BlendMode blend, const Vertex* vertices, int vertexCount,
                      const int* indices, int indexCount) override;
    void addQuad(Texture* texture, BlendMode blend, const Rect& textureRect, Size box,
                 const AffineTransform& world, Color4B color, bool flipX = false,
                 bool flipY = false) override;
    void addRect(const Rect& box, const AffineTransform& world, Color4B color) override;
    void flush() override;
    void visit(Node& node, const AffineTransform& parent) override;
    bool leavesOut(Texture& texture) override;

    // Textures with a device texture on this renderer (they forget it when the renderer goes).
    void adoptTexture(Texture* texture) { textures_.insert(texture); }
    void forgetTexture(Texture* texture);

    // On: a picture still being decoded is waited for (every frame complete: tests, screenshots). Off
    // (the window): it is left out of the frames until its pixels are there, so no frame waits.
    void setWaitForPictures(bool wait) { waitForPictures_ = wait; }
    // Pictures left out of the last frame because they were still decoding.
    int picturesLeftOut() const { return leftOut_; }

  private:
    // The size of what the read-backs read: the current target, or the output.
    SDL_Point readSize() const;

    struct DrawItem {
        Node* node;
        AffineTransform world;
        float globalZ;
        uint32_t sequence; // tree order
        uint8_t opacity;
        Color3B color;
    };
    struct Projection {
        float scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0, height = 0;
    };
    struct Target {
        SDL_Texture* texture;
        Projection projection;
        CanvasPicture picture; // composed with pixman
    };

    void collect(Node& node, const AffineTransform& parent, uint8_t parentOpacity, Color3B parentColor,
                 bool cascadeOpacity, bool cascadeColor, std::vector<DrawItem>& list);
    void drawTree(Node& node, const AffineTransform& parent);
    void drawTransition(const TransitionState& transition, Scene* incoming);
    void drawRing(float radius, Color4B color);
    void keepOutgoingSceneAsPicture(const Director& director);
    bool copyOutputToSnapshot();
    void drawSnapshot();
    void beginBatch(SDL_Texture* texture, SDL_BlendMode blend, const CanvasPicture& picture = {});
    void updateProjection();
    SDL_FPoint project(Vec2 p) const {
        return {projection_.offsetX + p.x * projection_.scaleX,
                projection_.offsetY + (projection_.height - p.y) * projection_.scaleY};
    }

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;
    Size design_;
    SDL_FRect area_{};
    Color4B backdrop_{0, 0, 0, 255};
    Projection projection_;
    std::vector<Target> targets_;

    std::vector<std::vector<DrawItem>> lists_; // one per nesting depth of visit()
    int depth_ = 0;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    SDL_Texture* batchTexture_ = nullptr;
    CanvasPicture batchPicture_;
    SDL_BlendMode batchBlend_ = SDL_BLENDMODE_BLEND;
    int drawCalls_ = 0;
    bool reportedGeometryError_ = false;
    BatchObserver batchObserver_;
    std::unordered_set<Texture*> textures_;
    void fillPlain(const Rect& box, Color4B color);
    bool waitForPictures_ = true;
    int leftOut_ = 0;
    // ---- the frame as built, then drawn ----
    struct Command {
        SDL_Texture* texture; // null: plain colour
        SDL_BlendMode blend;
        int firstVertex, vertexCount, firstIndex, indexCount;
        bool fill; // a plain rectangle (fillRect, fillColor) instead of geometry
        SDL_FRect fillRect;
        SDL_Color fillColor;
        CanvasPicture picture; // composed with pixman: the picture drawn (invalid: plain colour)
    };
    // One thing drawn (a quad, a node's triangles, a plain rectangle): what it is and where it lands.
    struct Mark {
        uint64_t hash;
        SDL_Rect box;
        bool exact; // drawn alike when clipped (an unscaled, unturned copy on whole pixels)
    };
    void closeBatch();
    void execute(const Command& command);
    void executeAll();
    // ---- composed with pixman ----
    void executeOn(CanvasLane& lane, const Command& command) const;
    void composeAll(const SDL_Rect& clip, bool banded, const std::vector<SDL_Rect>* parts = nullptr);
    void dropCommands();
    bool firstCovers(const SDL_Rect& clip) const;
    const CanvasPicture& destination() const;
    void refreshOutput();
    bool hasSnapshot() const { return snapshotTaken_; }
    std::unique_ptr<PixmanCanvas> canvas_;
    SDL_Window* window_ = nullptr; // the window whose surface is the output (null: memory)
    SDL_Surface* windowSurface_ = nullptr;
    std::vector<uint32_t> memoryOutput_;
    CanvasPicture output_;
    uint32_t pictureFormat_ = 0;
    std::vector<uint32_t> snapshotPixels_;
    CanvasPicture snapshotPicture_;
    std::function<void(CanvasLane&)> composer_; // reused: draws the pending commands
    struct ComposeJob {
        bool frame;       // a whole frame: its clearing comes first
        bool keep;        // only the changed part is drawn over the kept frame
        bool letterboxed; // the design area does not fill the output
        bool covered;     // the first thing drawn is opaque and covers the clip: nothing to clear
        SDL_Rect area;    // the design area
    } job_{};
    void mark(uint64_t hash, float minX, float minY, float maxX, float maxY, bool exact);
    void markVertices(uint64_t hash, int firstVertex, const Rect* copiedRect = nullptr);
    bool leaveOut(Texture* texture);
    SDL_Texture* bakedFor(Texture* texture, SDL_Texture* device, Color4B color, SDL_BlendMode blend);
    void dropBakes(bool all);
    template <typename Drop> void dropBakesWhere(Drop drop); // drop(key, bake): true to let it go
    SDL_Rect changedSinceLastFrame(bool& any);
    bool prepareKeptTexture(SDL_Point size);

    std::vector<Command> commands_;
    int batchVertex_ = 0, batchIndex_ = 0;
    bool recording_ = false;
    std::vector<Mark> marks_, lastMarks_;
    bool incremental_ = false;
    bool keptValid_ = false;
    bool brokeFrame_ = false;
    bool software_ = false;
    bool fastPaths_ = true;
    uint32_t textureFormat_;
    SDL_Rect changed_{};
    ChangedAreas changedAreas_;
    std::vector<SDL_Rect> changedRects_;
    SDL_Texture* kept_ = nullptr; // the kept frame of an accelerated renderer
    SDL_Point keptSize_{0, 0};
    bool keptFailed_ = false;            // no such texture could be made: every changed frame is drawn whole
    SDL_Texture* frameTarget_ = nullptr; // where the frame under way is drawn (null: the output)
    bool shownFromKept_ = false;         // the last frame was copied from kept_ (readPixels reads it)
    size_t uploadBudget_ = 6u << 20;
    size_t uploadedThisFrame_ = 0;
    double uploadSeconds_ = 0;
    // Uploads after this long in one frame wait for the next (a scene's pictures arrive over a few frames).
    static constexpr double kUploadSecondsPerFrame = 0.004;
    uint64_t frameNumber_ = 0;
    // The last frame drawn: after which of the Director's ticks, and whether the output still shows it
    // whole (no picture left out, not resized since).
    uint64_t lastDrawnTick_ = 0;
    bool lastFrameWhole_ = false;
    bool outgoingPictures_ = true;
    SDL_Texture* snapshot_ = nullptr; // the outgoing scene's last frame, during a transition
    bool snapshotTaken_ = false;      // snapshot_ or snapshotPixels_ holds the running transition's
    SDL_Point snapshotSize_{0, 0};
    uint32_t snapshotVersion_ = 0;

    struct BakeKey {
        Texture* texture;
        uint32_t rgba;
        SDL_BlendMode blend;
        bool operator==(const BakeKey& o) const {
            return texture == o.texture && rgba == o.rgba && blend == o.blend;
        }
    };
    struct BakeKeyHash {
        size_t operator()(const BakeKey& k) const {
            return std::hash<const void*>()(k.texture) ^
                   (static_cast<size_t>(k.rgba) * 0x9E3779B97F4A7C15ull) ^ static_cast<size_t>(k.blend);
        }
    };
    struct Bake {
        SDL_Texture* device = nullptr;
        uint32_t version = 0;
        int streak = 0;
        uint64_t lastFrame = 0;
        size_t bytes = 0;
    };
    std::unordered_map<BakeKey, Bake, BakeKeyHash> bakes_;
    size_t bakedBytes_ = 0;
};

// SDL's blend mode for a blend mode of the engine.
SDL_BlendMode toSdlBlend(BlendMode mode);

} // namespace eng
