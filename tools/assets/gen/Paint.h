// Drawing helpers of the pack generator: a cairo canvas with y pointing down (picture pixels) and the
// shapes and fills of the candy look (glossy gradients, soft outlines, rounded everything).
#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

namespace lv::assets {

constexpr double kPi = 3.14159265358979323846;

struct Rgb {
    double r = 1, g = 1, b = 1;
};

// 0xRRGGBB to a colour.
Rgb hex(unsigned value);
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighter(Rgb c, double t = 0.45);
Rgb darker(Rgb c, double t = 0.35);

// A picture being drawn: owns its surface and context.
class Canvas {
  public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Writes the picture as PNG; false on failure.
    bool savePng(const std::string& path) const;

  private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// A full-screen background. The scenes squeeze their layer to 0.8 of its height and push the elements
// near the edges out by 132 points, so a background is 768 x 1280 points: after the squeeze it fills
// the 768 x 1024 window exactly. Drawing is offset so that design y = 1024 - canvas y as on a 1024
// high picture, with 128 points of extra picture above and below.
constexpr int kScreenW = 768, kScreenH = 1280, kScreenBand = 128;
std::unique_ptr<Canvas> fullScreenCanvas();

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);

// Paths (they start a new path).
void pathRoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void pathEllipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void pathCircle(cairo_t* cr, double cx, double cy, double r);
void pathStar(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double turnDeg = -90);
void pathPolygon(cairo_t* cr, double cx, double cy, double radius, int sides, double turnDeg = -90);
void pathHeart(cairo_t* cr, double cx, double cy, double size);
void pathCloud(cairo_t* cr, double cx, double cy, double w, double h);
void pathEgg(cairo_t* cr, double cx, double cy, double rx, double ry);

// Fills the current path with a top-lit gradient of the colour and strokes it with a darker outline
// (outline width 0: none). The path is kept for further use when keep is true.
void candyFill(cairo_t* cr, Rgb c, double outline = 4, bool keep = false);
// A plain fill and a plain stroke of the current path (path cleared).
void flatFill(cairo_t* cr, Rgb c, double alpha = 1.0);
void outline(cairo_t* cr, Rgb c, double width, double alpha = 1.0);
// A soft white shine: an ellipse of white at low opacity.
void shine(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.45);
// A soft dark ellipse under things standing on the ground.
void groundShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.25);

// Text centred on (cx, cy), bold, with an outline of the given width (0: none), in the given face.
void centredText(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb fill,
                 Rgb outlineColor, double outlineWidth, const char* face = "DejaVu Sans");
double textWidth(cairo_t* cr, const std::string& text, double size);
// The typeface of the letters a child learns to read (Andika: a tailed l, a single-storey a and g), or
// the system's fallback where it is missing.
inline constexpr const char* kReaderFace = "Andika";

// Scenery pieces drawn at a place of the canvas.
void drawCloud(cairo_t* cr, double cx, double cy, double w, double h, double alpha = 1.0);
void drawLollipopTree(cairo_t* cr, double baseX, double baseY, double height, Rgb crown, Rgb swirl);
void drawRoundTree(cairo_t* cr, double baseX, double baseY, double height, Rgb crown);
void drawBush(cairo_t* cr, double cx, double cy, double w, double h, Rgb c);
void drawGrassTuft(cairo_t* cr, double cx, double baseY, double w, double h, Rgb c);
void drawFlower(cairo_t* cr, double cx, double cy, double r, Rgb petals);
void drawWrappedCandy(cairo_t* cr, double cx, double cy, double r, Rgb c, double turnDeg = 0);
void drawGumdrop(cairo_t* cr, double cx, double baseY, double r, Rgb c);
void drawCandyCane(cairo_t* cr, double x, double baseY, double height, double width);
void drawStone(cairo_t* cr, double cx, double cy, double w, double h);
// Sky gradient over the whole canvas, then rolling candy hills from y = horizon down.
void drawSky(cairo_t* cr, int w, int h, Rgb top, Rgb bottom);
void drawHills(cairo_t* cr, int w, int h, double horizon, Rgb back, Rgb front);
// A few sprinkles of candy dots scattered with a fixed seed.
void drawSprinkles(cairo_t* cr, double x, double y, double w, double h, int count, unsigned seed,
                   double size = 6);

// Small deterministic random numbers for scattering decorations.
class Scatter {
  public:
    explicit Scatter(unsigned seed) : state_(seed * 2654435761u + 1) {}
    double next(); // [0, 1)
    double between(double a, double b) { return a + (b - a) * next(); }

  private:
    unsigned state_;
};

// The candy colours used throughout.
namespace palette {
inline const Rgb pink = {1.00, 0.47, 0.71};
inline const Rgb rose = {0.96, 0.29, 0.45};
inline const Rgb red = {0.90, 0.16, 0.20};
inline const Rgb orange = {1.00, 0.56, 0.13};
inline const Rgb yellow = {1.00, 0.85, 0.20};
inline const Rgb lime = {0.55, 0.86, 0.25};
inline const Rgb green = {0.20, 0.70, 0.30};
inline const Rgb mint = {0.45, 0.90, 0.75};
inline const Rgb sky = {0.45, 0.78, 1.00};
inline const Rgb blue = {0.16, 0.42, 0.92};
inline const Rgb navy = {0.10, 0.14, 0.50};
inline const Rgb purple = {0.58, 0.27, 0.80};
inline const Rgb lilac = {0.78, 0.62, 0.95};
inline const Rgb brown = {0.55, 0.32, 0.16};
inline const Rgb chocolate = {0.42, 0.23, 0.12};
inline const Rgb cream = {1.00, 0.96, 0.86};
inline const Rgb white = {1, 1, 1};
inline const Rgb ink = {0.22, 0.13, 0.22};
} // namespace palette

// What every picture recipe returns, and a new transparent canvas of w × h pixels.
using P = std::unique_ptr<Canvas>;
inline P canvas(int w, int h) {
    return std::make_unique<Canvas>(w, h);
}

} // namespace lv::assets
