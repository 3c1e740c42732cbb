/*
 * Draws the pictures' shapes with cairo in a glossy candy style. The path functions replace the
 * current path and leave it ready, the fill functions paint it, and the draw functions combine the
 * two into clouds, trees, sweets and landscapes. The cairo context is the state they share, so a
 * colour, line width or path set by one call is still there for the next unless it is saved and
 * restored. Scattered details come from a seeded generator, so the same arguments draw the same
 * picture.
 */
#include "tools/assets/gen/Paint.h"

#include <algorithm>
#include <cmath>

namespace lv::assets {

namespace {
double clamp01(double v) {
    return std::min(1.0, std::max(0.0, v));
}
} // namespace

// Splits a 0xRRGGBB number into channels from 0 to 1. For 0xb9d3f2 red is 185 / 255, about 0.73.
Rgb hex(unsigned value) {
    return {((value >> 16) & 0xff) / 255.0, ((value >> 8) & 0xff) / 255.0, (value & 0xff) / 255.0};
}
// Gives `a` at t = 0 and `b` at t = 1. `t` is not limited, so values outside that range go beyond
// the two colours.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb lighter(Rgb c, double t) {
    return mix(c, palette::white, t);
}
// Scales the channels towards black: t = 0.45 leaves 55 % of each. The clamp keeps them in range
// when `t` is below 0 or above 1.
Rgb darker(Rgb c, double t) {
    return {clamp01(c.r * (1 - t)), clamp01(c.g * (1 - t)), clamp01(c.b * (1 - t))};
}

// The context is created from the surface, so `surface_` must be initialised first; the order in
// which the class declares its members decides that.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), cr_(cairo_create(surface_)) {
    // Round joins and caps become the default for everything drawn on this canvas; the sprinkles
    // get their rounded ends from it.
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

bool Canvas::savePng(const std::string& path) const {
    // Completes any pending drawing before the pixels are read for the file.
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

std::unique_ptr<Canvas> fullScreenCanvas() {
    auto c = std::make_unique<Canvas>(kScreenW, kScreenH);
    // Moves the origin down by the band, so y = 0 is the top of the picture proper and the band
    // above it has negative y. drawSky counts on this.
    cairo_translate(c->cr(), 0, kScreenBand);
    return c;
}

void setColor(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void pathRoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius above half the shorter side would make the corners overlap. For a box of 100 by 20
    // with r = 30 it becomes 10, which gives a pill shape.
    r = std::min({r, w / 2, h / 2});
    cairo_new_path(cr);
    // The corners run clockwise from the top right, as y points down. Cairo joins each arc to the
    // last with a straight line, which makes the sides.
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void pathEllipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_new_path(cr);
    // The scaling applies while the circle's points are added, and restoring it keeps the ellipse
    // but lets later strokes have an even width. Both radii must be other than 0, as cairo refuses
    // a scale of 0.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_close_path(cr);
}

void pathCircle(cairo_t* cr, double cx, double cy, double r) {
    pathEllipse(cr, cx, cy, r, r);
}

void pathStar(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turnDeg) {
    cairo_new_path(cr);
    // Outer and inner corners alternate, so there are twice as many as points. Five points give 10
    // corners 36 degrees apart, and a turn of -90 puts the first tip at the top.
    for (int i = 0; i < points * 2; ++i) {
        double a = turnDeg * kPi / 180 + i * kPi / points;
        double r = i % 2 == 0 ? outer : inner;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void pathPolygon(cairo_t* cr, double cx, double cy, double radius, int sides, double turnDeg) {
    cairo_new_path(cr);
    for (int i = 0; i < sides; ++i) {
        // Corners are spread evenly from `turnDeg`: six sides put them 60 degrees apart.
        double a = turnDeg * kPi / 180 + i * 2 * kPi / sides;
        double x = cx + radius * std::cos(a), y = cy + radius * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void pathHeart(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    // Starts at the lower tip, climbs the left side to the notch at 0.35 * s above the centre and
    // returns by the mirrored right side.
    cairo_move_to(cr, cx, cy + 0.45 * s);
    cairo_curve_to(cr, cx - 0.9 * s, cy - 0.1 * s, cx - 0.55 * s, cy - 0.75 * s, cx, cy - 0.35 * s);
    cairo_curve_to(cr, cx + 0.55 * s, cy - 0.75 * s, cx + 0.9 * s, cy - 0.1 * s, cx, cy + 0.45 * s);
    cairo_close_path(cr);
}

void pathCloud(cairo_t* cr, double cx, double cy, double w, double h) {
    cairo_new_path(cr);
    struct Puff {
        double x, y, r;
    };
    const Puff puffs[] = {{-0.30, 0.12, 0.30}, {-0.08, -0.10, 0.38}, {0.20, -0.02, 0.33},
                          {0.36, 0.16, 0.24},  {0.05, 0.18, 0.30},   {-0.40, 0.22, 0.20}};
    for (const auto& p : puffs) {
        // Without a new sub-path cairo would draw a line from the end of one puff to the start of
        // the next.
        cairo_new_sub_path(cr);
        cairo_save(cr);
        cairo_translate(cr, cx + p.x * w, cy + p.y * h * 1.4);
        // The radius is a share of the width, and this turns it into a share of the height
        // vertically. With w = 200 and h = 100 the largest puff is about 47 wide and 38 high,
        // measured from its centre.
        cairo_scale(cr, 1.0, h / w * 1.6);
        cairo_arc(cr, 0, 0, p.r * w * 0.62, 0, 2 * kPi);
        cairo_restore(cr);
    }
}

void pathEgg(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_new_path(cr);
    // The top is rounded and the bottom tapers. The curves pass inside their control points, so
    // the egg reaches only about 0.75 * rx to each side.
    cairo_move_to(cr, cx, cy - ry);
    cairo_curve_to(cr, cx + rx * 0.95, cy - ry, cx + rx * 1.05, cy + ry * 0.45, cx, cy + ry);
    cairo_curve_to(cr, cx - rx * 1.05, cy + ry * 0.45, cx - rx * 0.95, cy - ry, cx, cy - ry);
    cairo_close_path(cr);
}

// Needs a current path. Clears it afterwards unless `keep` is set, which callers use to clip a
// pattern to the same shape.
void candyFill(cairo_t* cr, Rgb c, double outlineWidth, bool keep) {
    // The outline is stroked first and the fill laid over it, so that a shape made of overlapping
    // puffs (clouds, bushes, crowns) gets one outline round its outside and none inside.
    if (outlineWidth > 0) {
        setColor(cr, darker(c, 0.45));
        // The fill hides the inner half of the stroke, so 0.8 times the given width shows: for 3
        // the stroke is 4.8 wide and 2.4 stays visible.
        cairo_set_line_width(cr, outlineWidth * 1.6);
        cairo_stroke_preserve(cr);
    }
    double x1, y1, x2, y2;
    // The gradient is fitted to the height of this shape, so small and large shapes get the same
    // shading from light top to darker bottom.
    cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y1, 0, y2);
    Rgb top = lighter(c, 0.35), bottom = darker(c, 0.12);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 0.55, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so ours can be dropped here.
    cairo_pattern_destroy(g);
    if (!keep)
        cairo_new_path(cr);
}

// Uses up the current path, so a shape that is to be outlined as well needs its path set again.
void flatFill(cairo_t* cr, Rgb c, double alpha) {
    setColor(cr, c, alpha);
    cairo_fill(cr);
}

void outline(cairo_t* cr, Rgb c, double width, double alpha) {
    setColor(cr, c, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void shine(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    pathEllipse(cr, cx, cy, rx, ry);
    // The gradient is a circle with the longer radius, so along the shorter axis the edge is
    // reached before it has fully faded. With radii 30 and 18 the top edge lies at 60 % and still
    // has 0.58 of `alpha`.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::max(rx, ry));
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, alpha * 0.3);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void groundShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    // Defined on a unit circle under the scaling, so the fade is squashed along with the ellipse
    // and reaches zero all round its edge. The arc below starts no new path, so the current one
    // must be empty on entry.
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.15, 0.05, 0.15, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.7, 0.15, 0.05, 0.15, alpha * 0.7);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.15, 0.05, 0.15, 0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

// Measures the inked width, which leaves out spaces at the ends, in DejaVu Sans Bold; text drawn
// in another face may differ. The font stays selected in the context afterwards.
double textWidth(cairo_t* cr, const std::string& text, double size) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    return ext.width;
}

void centredText(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb fill,
                 Rgb outlineColor, double outlineWidth, const char* face) {
    cairo_select_font_face(cr, face, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // The bearings are the offset from the text's origin to its ink, so taking them off centres
    // what is seen. With width 100, x bearing 4 and cx = 200 the origin is 146 and the ink runs
    // from 150 to 250.
    double x = cx - ext.width / 2 - ext.x_bearing;
    double y = cy - ext.height / 2 - ext.y_bearing;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    if (outlineWidth > 0) {
        setColor(cr, outlineColor);
        // Doubled because the fill covers the inner half, so the visible outline is as wide as
        // asked.
        cairo_set_line_width(cr, outlineWidth * 2);
        cairo_stroke_preserve(cr);
    }
    setColor(cr, fill);
    cairo_fill(cr);
}

void drawCloud(cairo_t* cr, double cx, double cy, double w, double h, double alpha) {
    // A bluish copy set 6 % of the height lower goes first. The white cloud then covers all but
    // its lower rim, which reads as a shadow.
    pathCloud(cr, cx, cy + h * 0.06, w, h);
    setColor(cr, hex(0xb9d3f2), 0.55 * alpha);
    cairo_fill(cr);
    pathCloud(cr, cx, cy, w, h);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - h / 2, 0, cy + h / 2);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.90, 0.94, 1.0, alpha);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void drawLollipopTree(cairo_t* cr, double baseX, double baseY, double height, Rgb crown, Rgb swirl) {
    double r = height * 0.28;
    // Places the crown so that its upper edge is exactly `height` above the base: with height 100
    // and baseY 400 the radius is 28, the centre 328 and the top 300.
    double cy = baseY - height + r;
    // Striped stick.
    double sw = height * 0.07;
    pathRoundedRect(cr, baseX - sw / 2, cy, sw, baseY - cy, sw / 2);
    candyFill(cr, palette::cream, 2);
    cairo_save(cr);
    // candyFill has cleared the path, so the stick is laid out again, this time as a clip that
    // keeps the stripes inside it.
    pathRoundedRect(cr, baseX - sw / 2, cy, sw, baseY - cy, sw / 2);
    cairo_clip(cr);
    setColor(cr, palette::rose);
    cairo_set_line_width(cr, sw * 0.45);
    // Runs past the base because each stripe rises to the right; stopping at the base would leave
    // the stick's lower end bare.
    for (double y = cy; y < baseY + sw; y += sw * 1.4) {
        cairo_move_to(cr, baseX - sw, y);
        cairo_line_to(cr, baseX + sw, y - sw);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    // Round crown with a swirl.
    pathCircle(cr, baseX, cy, r);
    // The path is kept so that the clip below can use the crown's circle for the swirl.
    candyFill(cr, crown, std::max(2.0, r * 0.05), true);
    cairo_save(cr);
    cairo_clip(cr);
    setColor(cr, swirl, 0.9);
    cairo_set_line_width(cr, r * 0.16);
    cairo_new_path(cr);
    // 5 * kPi is two and a half turns, during which the radius grows evenly from 0 to the crown's
    // edge.
    for (double t = 0; t < 5 * kPi; t += 0.05) {
        double rr = r * t / (5 * kPi);
        double x = baseX + rr * std::cos(t), y = cy + rr * std::sin(t);
        if (t == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    shine(cr, baseX - r * 0.35, cy - r * 0.4, r * 0.3, r * 0.18);
}

void drawRoundTree(cairo_t* cr, double baseX, double baseY, double height, Rgb crown) {
    double tw = height * 0.12;
    pathRoundedRect(cr, baseX - tw / 2, baseY - height * 0.5, tw, height * 0.5, tw * 0.3);
    candyFill(cr, palette::brown, 2);
    double r = height * 0.3;
    double cy = baseY - height + r * 1.1;
    const double puffs[][3] = {{-0.55, 0.25, 0.62}, {0.55, 0.25, 0.62}, {0, -0.15, 0.8}, {0, 0.45, 0.6}};
    cairo_new_path(cr);
    for (const auto& p : puffs) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, baseX + p[0] * r, cy + p[1] * r, p[2] * r, 0, 2 * kPi);
    }
    // All the puffs are one path, so the crown gets a single outline and one gradient over its
    // whole height.
    candyFill(cr, crown, 3);
    // Candy dots on the crown.
    Scatter s(static_cast<unsigned>(height));
    const Rgb dots[] = {palette::pink, palette::yellow, palette::red, palette::white};
    for (int i = 0; i < 7; ++i) {
        // The generator is seeded with the height, so trees of equal height carry the same dots.
        // The distance stops at 0.8 of `r` to keep them on the crown.
        double a = s.between(0, 2 * kPi), d = s.between(0, r * 0.8);
        pathCircle(cr, baseX + d * std::cos(a), cy + d * std::sin(a) * 0.8, r * 0.09);
        candyFill(cr, dots[i % 4], 1.5);
    }
    shine(cr, baseX - r * 0.3, cy - r * 0.45, r * 0.35, r * 0.2, 0.35);
}

void drawBush(cairo_t* cr, double cx, double cy, double w, double h, Rgb c) {
    cairo_new_path(cr);
    const double puffs[][3] = {
        {-0.32, 0.15, 0.22}, {-0.12, -0.12, 0.28}, {0.16, -0.08, 0.27}, {0.34, 0.16, 0.2}, {0.0, 0.2, 0.3}};
    for (const auto& p : puffs) {
        cairo_new_sub_path(cr);
        cairo_save(cr);
        cairo_translate(cr, cx + p[0] * w, cy + p[1] * h);
        // Turns a radius given as a share of the width into one of the height, as pathCloud does,
        // so the puffs follow the bush's proportions.
        cairo_scale(cr, 1, h / w * 1.5);
        cairo_arc(cr, 0, 0, p[2] * w, 0, 2 * kPi);
        cairo_restore(cr);
    }
    candyFill(cr, c, 3);
    // Seeded by the size and not the position: two bushes of the same size have their flowers in
    // the same places.
    Scatter s(static_cast<unsigned>(w * 7 + h));
    for (int i = 0; i < 5; ++i) {
        double x = cx + s.between(-0.3, 0.3) * w, y = cy + s.between(-0.15, 0.2) * h;
        drawFlower(cr, x, y, w * 0.04, i % 2 ? palette::pink : palette::yellow);
    }
}

void drawGrassTuft(cairo_t* cr, double cx, double baseY, double w, double h, Rgb c) {
    cairo_new_path(cr);
    int blades = 7;
    for (int i = 0; i < blades; ++i) {
        // Runs evenly from about -0.43 for the first blade to 0.43 for the last, with 0 for the
        // middle one.
        double t = (i + 0.5) / blades - 0.5;
        double bx = cx + t * w * 0.8;
        // Tips spread wider than roots (1.1 against 0.8), so the tuft fans out. The middle blade
        // has the full height and the outermost about 0.82 of it.
        double tipX = cx + t * w * 1.1, tipY = baseY - h * (0.65 + 0.35 * std::cos(t * 2.5));
        cairo_move_to(cr, bx - w * 0.07, baseY);
        cairo_curve_to(cr, bx - w * 0.04, baseY - h * 0.5, tipX, tipY + h * 0.2, tipX, tipY);
        cairo_curve_to(cr, tipX, tipY + h * 0.2, bx + w * 0.04, baseY - h * 0.5, bx + w * 0.07, baseY);
        cairo_close_path(cr);
    }
    candyFill(cr, c, 2);
}

void drawFlower(cairo_t* cr, double cx, double cy, double r, Rgb petals) {
    // Petals are painted before the centre, which covers the place where they meet. They reach 1.7
    // * r from the middle, so `r` is not the flower's full radius.
    for (int i = 0; i < 5; ++i) {
        double a = i * 2 * kPi / 5;
        pathCircle(cr, cx + r * std::cos(a), cy + r * std::sin(a), r * 0.7);
        candyFill(cr, petals, std::max(1.0, r * 0.12));
    }
    pathCircle(cr, cx, cy, r * 0.6);
    candyFill(cr, palette::yellow, std::max(1.0, r * 0.12));
}

void drawWrappedCandy(cairo_t* cr, double cx, double cy, double r, Rgb c, double turnDeg) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, turnDeg * kPi / 180);
    // The factor -1 or 1 mirrors the twisted paper ends. They start at 0.7 * r, inside the sweet,
    // so the ball painted next hides the joint.
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, side * r * 0.7, 0);
        cairo_line_to(cr, side * r * 1.65, -r * 0.7);
        cairo_curve_to(cr, side * r * 1.45, -r * 0.2, side * r * 1.45, r * 0.2, side * r * 1.65, r * 0.7);
        cairo_close_path(cr);
        candyFill(cr, lighter(c, 0.25), std::max(1.5, r * 0.08));
    }
    pathCircle(cr, 0, 0, r);
    candyFill(cr, c, std::max(1.5, r * 0.09), true);
    cairo_save(cr);
    cairo_clip(cr);
    setColor(cr, palette::white, 0.55);
    cairo_set_line_width(cr, r * 0.22);
    // Five slanting stripes, spaced 0.6 * r apart, cross the whole ball; the clip cuts them off at
    // its edge.
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, i * r * 0.6 - r, -r);
        cairo_line_to(cr, i * r * 0.6 + r, r);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    shine(cr, -r * 0.35, -r * 0.4, r * 0.32, r * 0.2, 0.55);
    cairo_restore(cr);
}

void drawGumdrop(cairo_t* cr, double cx, double baseY, double r, Rgb c) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r, baseY);
    // A curve reaches three quarters of the way to such control points, so the gumdrop is 1.2 * r
    // high and not 1.6.
    cairo_curve_to(cr, cx - r, baseY - r * 1.6, cx + r, baseY - r * 1.6, cx + r, baseY);
    cairo_close_path(cr);
    candyFill(cr, c, std::max(2.0, r * 0.07));
    Scatter s(static_cast<unsigned>(r * 13));
    for (int i = 0; i < 6; ++i) {
        pathCircle(cr, cx + s.between(-0.6, 0.6) * r, baseY - s.between(0.15, 0.9) * r, r * 0.06);
        flatFill(cr, palette::white, 0.85);
    }
    shine(cr, cx - r * 0.35, baseY - r * 0.85, r * 0.25, r * 0.15);
}

void drawCandyCane(cairo_t* cr, double x, double baseY, double height, double width) {
    cairo_new_path(cr);
    double hookR = width * 1.4;
    cairo_move_to(cr, x, baseY);
    cairo_line_to(cr, x, baseY - height + hookR);
    // With y pointing down, going from kPi to 2 * kPi passes over the top. The line's highest
    // point is then `height` above the base, and the hook ends 2.8 widths to the right.
    cairo_arc(cr, x + hookR, baseY - height + hookR, hookR, kPi, 2 * kPi);
    setColor(cr, darker(palette::rose, 0.4));
    // The same path is stroked three times, each laid over the last: 4 units extra leave a dark
    // edge of 2 on either side of the white.
    cairo_set_line_width(cr, width + 4);
    cairo_stroke_preserve(cr);
    setColor(cr, palette::white);
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
    setColor(cr, palette::red);
    double dashes[] = {width * 0.8, width * 0.8};
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_stroke(cr);
    // Dashes stay set in the context, so without this later strokes on the same canvas would be
    // broken up too.
    cairo_set_dash(cr, nullptr, 0, 0);
}

void drawStone(cairo_t* cr, double cx, double cy, double w, double h) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w * 0.5, cy + h * 0.5);
    cairo_curve_to(cr, cx - w * 0.6, cy - h * 0.2, cx - w * 0.2, cy - h * 0.55, cx + w * 0.1, cy - h * 0.5);
    // Ends level with the starting point, so closing the path gives the stone a flat base at half
    // its height below the centre.
    cairo_curve_to(cr, cx + w * 0.5, cy - h * 0.45, cx + w * 0.6, cy + h * 0.1, cx + w * 0.5, cy + h * 0.5);
    cairo_close_path(cr);
    candyFill(cr, hex(0xb7a8c9), 3);
    shine(cr, cx - w * 0.15, cy - h * 0.25, w * 0.2, h * 0.1, 0.4);
    pathCircle(cr, cx + w * 0.2, cy + h * 0.1, w * 0.05);
    flatFill(cr, hex(0x8e7fa3), 0.7);
    pathCircle(cr, cx - w * 0.25, cy + h * 0.2, w * 0.035);
    flatFill(cr, hex(0x8e7fa3), 0.7);
}

void drawSky(cairo_t* cr, int w, int h, Rgb top, Rgb bottom) {
    // The gradient covers just 0 to `h`. Cairo continues a gradient's end colours beyond its ends
    // by default, which colours the bands.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_rectangle(cr, 0, -kScreenBand, w, h + 2 * kScreenBand); // the ends carry on into the bands
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void drawHills(cairo_t* cr, int w, int h, double horizon, Rgb back, Rgb front) {
    cairo_new_path(cr);
    // The hills go down through the lower band, so no strip of sky shows beneath them.
    cairo_move_to(cr, 0, h + kScreenBand);
    cairo_line_to(cr, 0, horizon);
    cairo_curve_to(cr, w * 0.25, horizon - 90, w * 0.45, horizon + 30, w * 0.65, horizon - 40);
    cairo_curve_to(cr, w * 0.8, horizon - 80, w * 0.95, horizon - 20, w, horizon - 30);
    cairo_line_to(cr, w, h + kScreenBand);
    cairo_close_path(cr);
    // An outline of 0 skips the stroke, so no dark line runs along the ridge or the picture's
    // edges.
    candyFill(cr, back, 0);
    // The front ridge lies 70 lower and is painted second, so it overlaps the back one and leaves
    // its crest visible.
    double f = horizon + 70;
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h + kScreenBand);
    cairo_line_to(cr, 0, f - 20);
    cairo_curve_to(cr, w * 0.3, f + 40, w * 0.55, f - 70, w, f);
    cairo_line_to(cr, w, h + kScreenBand);
    cairo_close_path(cr);
    candyFill(cr, front, 0);
}

void drawSprinkles(cairo_t* cr, double x, double y, double w, double h, int count, unsigned seed,
                   double size) {
    Scatter s(seed);
    const Rgb colours[] = {palette::pink, palette::yellow, palette::sky,
                           palette::lime, palette::white,  palette::orange};
    cairo_save(cr);
    cairo_set_line_width(cr, size * 0.7);
    for (int i = 0; i < count; ++i) {
        // Three numbers are drawn per sprinkle in a fixed order; changing it would move every
        // sprinkle of every seed. Half a turn of angles is enough, since a sprinkle looks the same
        // from either end.
        double px = x + s.next() * w, py = y + s.next() * h, a = s.between(0, kPi);
        setColor(cr, colours[i % 6], 0.9);
        cairo_move_to(cr, px - size * std::cos(a), py - size * std::sin(a));
        cairo_line_to(cr, px + size * std::cos(a), py + size * std::sin(a));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// A xorshift generator: each call changes the state, so the sequence depends on the seed alone. A
// state of 0 would stay 0.
double Scatter::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Keeps the low 24 bits and divides by 2 to the power 24, so the result can be 0 but always
    // stays below 1.
    return (state_ & 0xffffff) / 16777216.0;
}

} // namespace lv::assets
