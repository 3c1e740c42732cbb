// Pictures of the opening run and of the station games: chocolates, letters, candy groups, lollipops,
// shapes and colours, hidden things.
#include "tools/assets/gen/Recipes.h"

#include <cmath>

namespace lv::assets {

namespace {

using namespace palette;

// A meadow under a sky, for the game backgrounds.
void meadow(cairo_t* cr, double horizon, unsigned seed, Rgb skyTop = hex(0x86d0ff)) {
    drawSky(cr, 768, 1024, skyTop, hex(0xfde8f4));
    drawCloud(cr, 150, 110, 170, 80, 0.85);
    drawCloud(cr, 600, 180, 140, 65, 0.75);
    drawHills(cr, 768, 1024, horizon, hex(0xa5e58f), hex(0x79d176));
    // The generator starts from the caller's seed, so each background that uses this helper names
    // its own: 5 for the letters, 9 for the lollipops, 17 for the hidden things.
    Scatter s(seed);
    // The remainder of i deals out the colours in turn, which gives 10 pink, 9 yellow and 9 white
    // flowers. They begin 90 below the horizon, so a horizon of 640 scatters them from 730 to
    // 1015; a horizon above 925 would turn that range upside down.
    for (int i = 0; i < 28; ++i)
        drawFlower(cr, s.between(10, 758), s.between(horizon + 90, 1015), s.between(4, 8),
                   i % 3 == 0   ? pink
                   : i % 3 == 1 ? yellow
                                : white);
}

// Opening run ------------------------------------------------------------------------------------

P runSky(const Entry&) {
    auto c = fullScreenCanvas();
    cairo_t* cr = c->cr();
    drawSky(cr, 768, 1024, hex(0x79c6ff), hex(0xffe6f2));
    drawCloud(cr, 130, 140, 200, 90, 0.9);
    drawCloud(cr, 560, 90, 170, 80, 0.8);
    // The ground in runGarden begins near y 550, so a strip of these hills stays in sight where
    // that picture lies over this one.
    drawHills(cr, 768, 1024, 470, hex(0xb9ea9c), hex(0x97dd86));
    return c;
}

P runGarden(const Entry&) {
    // The ground the figures run on; transparent above the hedge line.
    auto c = fullScreenCanvas();
    cairo_t* cr = c->cr();
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 560);
    cairo_curve_to(cr, 250, 530, 520, 590, 768, 550);
    // The design area ends at 1024, but a full screen picture goes on for kScreenBand beyond it.
    // Without the extra height the ground would stop short and leave a bare strip along the lower
    // edge.
    cairo_line_to(cr, 768, 1024 + kScreenBand);
    cairo_line_to(cr, 0, 1024 + kScreenBand);
    cairo_close_path(cr);
    candyFill(cr, hex(0x7fd46f), 0);
    // A candy path along the running line.
    cairo_new_path(cr);
    // The upper edge runs left to right and the lower one comes back right to left, so the outline
    // closes without crossing itself. At both ends the path is 120 high: 790 to 910 on the left,
    // 780 to 900 on the right.
    cairo_move_to(cr, 0, 790);
    cairo_curve_to(cr, 260, 760, 520, 820, 768, 780);
    cairo_line_to(cr, 768, 900);
    cairo_curve_to(cr, 520, 940, 260, 880, 0, 910);
    cairo_close_path(cr);
    candyFill(cr, hex(0xffd9a8), 4);
    Scatter s(77);
    for (int i = 0; i < 30; ++i)
        drawFlower(cr, s.between(10, 758), s.between(600, 1015), s.between(4, 8), i % 2 ? pink : yellow);
    return c;
}

// Here e.a chooses the object, and each branch makes a canvas of its own size. Any number other
// than 1 and 2 gives the wall.
P runObject(const Entry& e) {
    if (e.a == 1) { // a candy castle far away
        auto c = canvas(260, 200);
        cairo_t* cr = c->cr();
        // The towers stand at x 40, 130 and 220. The middle one is 150 high, so its wall starts at
        // y 50 and its roof tip reaches y 5; the outer tips stay at y 45. Each roof overhangs its
        // tower by 6 on both sides, which takes the castle from x 6 to 254 in a canvas 260 wide.
        for (int i = 0; i < 3; ++i) {
            double x = 40 + i * 90, h = i == 1 ? 150 : 110;
            pathRoundedRect(cr, x - 28, 200 - h, 56, h, 8);
            candyFill(cr, i == 1 ? lilac : hex(0xffc1dd), 3);
            cairo_new_path(cr);
            cairo_move_to(cr, x - 34, 200 - h);
            cairo_line_to(cr, x, 200 - h - 45);
            cairo_line_to(cr, x + 34, 200 - h);
            cairo_close_path(cr);
            candyFill(cr, i == 1 ? pink : purple, 3);
        }
        return c;
    }
    if (e.a == 2) { // a bush at the left edge
        auto c = canvas(170, 150);
        drawBush(c->cr(), 85, 80, 160, 120, hex(0x4cbf5a));
        return c;
    }
    // A low wafer wall across the garden with a gateway on its right for the door; the trees stand
    // behind it and show above it.
    auto c = canvas(400, 300);
    cairo_t* cr = c->cr();
    pathRoundedRect(cr, 0, 196, 400, 104, 14);
    // The last argument keeps the path after the fill, because the clip below needs the same wall
    // outline.
    candyFill(cr, hex(0xf2c27a), 4, true);
    // A clip can only be made smaller, never widened again, so the save and the later restore are
    // what let the icing and the gateway be drawn outside the wall.
    cairo_save(cr);
    cairo_clip(cr);
    // Each pass draws one cross 60 wide, and the step of 40 makes neighbours overlap into a
    // lattice. The eleven crosses start at x -20 and end at x 440, so the pattern runs past both
    // ends of the wall and the clip trims it.
    for (int x = -20; x < 420; x += 40) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, 196);
        cairo_line_to(cr, x + 60, 300);
        cairo_move_to(cr, x + 60, 196);
        cairo_line_to(cr, x, 300);
        outline(cr, hex(0xd9a257), 3);
    }
    cairo_restore(cr);
    // With y pointing down, the arcs from pi to 2 pi are upper half circles. Their centres are 38
    // apart and their radius is 19, so each arc ends just where the next begins: the first ends at
    // 37 and the second starts at 37. They therefore share one unbroken scalloped edge and need no
    // separate sub-paths.
    cairo_new_path(cr);
    for (int i = 0; i < 11; ++i)
        cairo_arc(cr, 18 + i * 38, 198, 19, kPi, 2 * kPi);
    candyFill(cr, pink, 3);
    // The gateway: an arch round the door's place.
    pathRoundedRect(cr, 236, 96, 154, 204, 60);
    candyFill(cr, hex(0xff7eb6), 5);
    // The dark opening is 130 x 190, the size of the canvas in door, so a door picture fits it
    // exactly. Change the two together. The arch shows as a rim 12 wide at the sides and 14 at the
    // top.
    pathRoundedRect(cr, 248, 110, 130, 190, 52);
    flatFill(cr, hex(0x8a3d62));
    drawWrappedCandy(cr, 313, 92, 18, yellow);
    return c;
}

P runTree(const Entry& e) {
    // Both tables are indexed by e.a itself, so entry 0 only fills the place before tree 1. The
    // number must lie between 1 and 3, and another tree needs an entry in both tables.
    const int heights[] = {0, 380, 260, 300}; // tall enough for the crowns to show above the wall
    int h = heights[e.a];
    auto c = canvas(h, h);
    const Rgb crowns[] = {pink, pink, sky, yellow};
    drawLollipopTree(c->cr(), h / 2.0, h, h, crowns[e.a], white);
    return c;
}

P door(const Entry& e) {
    // Frames 1 ... 5: the door swings open on its left hinge and shows the warm light inside.
    auto c = canvas(130, 190);
    cairo_t* cr = c->cr();
    // The light is painted over the whole doorway first. The door leaf then covers all of it in
    // frame 1 and less of it in each later frame.
    pathRoundedRect(cr, 4, 4, 122, 182, 50);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 190);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.95, 0.6);
    cairo_pattern_add_color_stop_rgb(g, 1, 1, 0.75, 0.4);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference to the source, so this gives back only the one from the
    // create call. Without it each drawn door would leak a gradient.
    cairo_pattern_destroy(g);
    // Frame 1 gives 0 and frame 5 gives 1. The leaf keeps its left edge at x 4 and only gets
    // narrower: 122 wide in frame 1, about 67 in frame 3 and about 12 in frame 5, so a thin edge
    // of it remains when the door is fully open.
    double open = (e.a - 1) / 4.0;
    double w = 122 * (1 - 0.9 * open);
    // The corner radius may not exceed half the width, or the two corners would overlap. The limit
    // takes hold as the leaf narrows: frame 5 gets about 6 in place of 50.
    pathRoundedRect(cr, 4, 4, w, 182, std::min(50.0, w / 2));
    candyFill(cr, hex(0x8a4b2a), 4);
    // The panel and the knob are placed as shares of the leaf's width, so they move with it. Frame
    // 4 is about 40 wide and still has them; frame 5 is too narrow and goes without.
    if (w > 30) {
        pathRoundedRect(cr, 4 + w * 0.2, 30, w * 0.6, 60, 10);
        candyFill(cr, hex(0xa8643c), 2);
        pathCircle(cr, 4 + w * 0.82, 110, 7);
        candyFill(cr, yellow, 2);
    }
    return c;
}

// Chocolate decoration --------------------------------------------------------------------------

enum class Piece {
    HeartBody,
    BarBody,
    RoundBody,
    Cherry,
    Leaf,
    Heart,
    Star,
    Flower,
    Candy,
    Wrapped,
    Swirl,
    Bow,
    Petal,
    Sprinkle
};
// The size is that of the piece's full picture. The piece and its shadow both take their canvas
// from it, so the two match when laid on each other.
struct PieceSpec {
    Piece shape;
    Rgb colour;
    int w, h;
};

// The chocolate and the piece number are joined into one decimal key: chocolate 3, piece 8 becomes
// 38. That holds only while k is a single digit, since chocolate 1 with piece 12 would also give
// 22. Chocolate 1 has six pieces, the other two have eight, and an unknown pair falls back to a
// small pink candy.
PieceSpec pieceSpec(int choc, int k) {
    switch (choc * 10 + k) {
    case 11:
        return {Piece::Cherry, red, 76, 90};
    case 12:
        return {Piece::Leaf, green, 70, 46};
    case 13:
        return {Piece::HeartBody, chocolate, 560, 440}; // its top carries the cherry and the leaf
    case 14:
        return {Piece::Sprinkle, yellow, 60, 60};
    case 15:
        return {Piece::Heart, cream, 110, 100};
    case 16:
        return {Piece::Star, yellow, 100, 100};
    case 21:
        return {Piece::Candy, pink, 76, 76};
    case 22:
        return {Piece::Heart, red, 80, 74};
    case 23:
        return {Piece::Star, yellow, 116, 116};
    case 24:
        return {Piece::Flower, purple, 86, 86};
    case 25:
        return {Piece::Swirl, cream, 84, 84};
    case 26:
        return {Piece::Wrapped, lime, 96, 60};
    case 27:
        return {Piece::BarBody, chocolate, 620, 550};
    case 28:
        return {Piece::Bow, pink, 110, 76};
    case 31:
        return {Piece::Candy, yellow, 56, 56};
    case 32:
        return {Piece::Petal, pink, 64, 64};
    case 33:
        return {Piece::Petal, purple, 64, 64};
    case 34:
        return {Piece::Petal, orange, 64, 64};
    case 35:
        return {Piece::Heart, rose, 90, 84};
    case 36:
        return {Piece::Leaf, green, 76, 48};
    case 37:
        return {Piece::Swirl, cream, 270, 210};
    case 38:
        return {Piece::RoundBody, chocolate, 420, 420};
    default:
        return {Piece::Candy, pink, 60, 60};
    }
}

// Puts the outline of a piece on the path, in a w x h box.
void piecePath(cairo_t* cr, const PieceSpec& s, double w, double h) {
    // This only builds the path and paints nothing. drawPiece and chocShadow both start from it,
    // so a shape changed here changes in the piece and in its silhouette alike.
    double cx = w / 2, cy = h / 2;
    switch (s.shape) {
    case Piece::HeartBody:
    case Piece::Heart: {
        // The heart path is 1.1 s wide and 0.925 s high, a little more above its centre than below.
        double size = std::min(w / 1.1, h / 0.925) * 0.95;
        // The heart body of 560 x 440 is limited by its height: 440 / 0.925 is about 476, and the
        // 0.95 leaves a margin, so size is about 452. The centre moves down by about 6, half the
        // difference between the parts above and below it, which evens out the margins at top and
        // bottom.
        pathHeart(cr, cx, cy + 0.0125 * size, size);
        break;
    }
    case Piece::BarBody: {
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, 40 * kPi / 180); // from the lower right up to the upper left
        // The bar is longer than the box is wide, but the turn shortens it. In the 620 x 550 box
        // it is 645 long and 121 thick, and after 40 degrees it takes up about 572 x 507, so it
        // stays inside the canvas.
        pathRoundedRect(cr, -w * 0.52, -h * 0.11, w * 1.04, h * 0.22, h * 0.08);
        // Points are turned when they enter the path, so restoring the old axes leaves the bar
        // slanted. It also means that later strokes and decorations work in upright coordinates
        // again.
        cairo_restore(cr);
        break;
    }
    case Piece::RoundBody:
        pathCircle(cr, cx, cy, std::min(w, h) * 0.48);
        break;
    case Piece::Cherry:
        // The ball sits below the middle to leave room for the stem that drawPiece adds. In the 76
        // x 90 box its centre is at about 56 and its top at about 27. The stem is not part of this
        // path, so the shadow has none.
        pathCircle(cr, cx, cy + h * 0.12, std::min(w, h) * 0.38);
        break;
    case Piece::Leaf:
    case Piece::Petal:
        cairo_new_path(cr);
        // The control points lie outside the box, at -0.1 h and 1.1 h, but the curve itself does
        // not: its highest point is at 0.05 h and its lowest at 0.95 h. A leaf 46 high therefore
        // runs from about 2 to 44.
        cairo_move_to(cr, w * 0.04, cy);
        cairo_curve_to(cr, w * 0.3, h * -0.1, w * 0.7, h * -0.1, w * 0.96, cy);
        cairo_curve_to(cr, w * 0.7, h * 1.1, w * 0.3, h * 1.1, w * 0.04, cy);
        cairo_close_path(cr);
        break;
    case Piece::Star:
        pathStar(cr, cx, cy + h * 0.04, std::min(w, h) * 0.48, std::min(w, h) * 0.22, 5);
        break;
    case Piece::Flower: {
        cairo_new_path(cr);
        double r = std::min(w, h) * 0.2;
        // Six petals stand 60 degrees apart at 1.2 r from the middle and so reach 2.2 r, or 0.44
        // of the shorter side. The larger circle afterwards closes the gap between them. Each
        // circle opens its own sub-path, since cairo would otherwise join them with straight
        // lines.
        for (int i = 0; i < 6; ++i) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + r * 1.2 * std::cos(i * kPi / 3), cy + r * 1.2 * std::sin(i * kPi / 3), r, 0,
                      2 * kPi);
        }
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, r * 1.3, 0, 2 * kPi);
        break;
    }
    case Piece::Swirl:
        pathEllipse(cr, cx, cy, w * 0.47, h * 0.45);
        break;
    case Piece::Candy:
    case Piece::Sprinkle:
        pathCircle(cr, cx, cy, std::min(w, h) * 0.45);
        break;
    case Piece::Wrapped: {
        cairo_new_path(cr);
        cairo_move_to(cr, 2, h * 0.1);
        cairo_line_to(cr, w * 0.3, cy);
        cairo_line_to(cr, 2, h * 0.9);
        cairo_close_path(cr);
        cairo_new_sub_path(cr);
        cairo_move_to(cr, w - 2, h * 0.1);
        cairo_line_to(cr, w * 0.7, cy);
        cairo_line_to(cr, w - 2, h * 0.9);
        cairo_close_path(cr);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, h * 0.42, 0, 2 * kPi);
        break;
    }
    case Piece::Bow: {
        cairo_new_path(cr);
        // Both loops start and end at the centre, so a single path holds the whole bow and pinches
        // it together where the knot would be.
        cairo_move_to(cr, cx, cy);
        cairo_curve_to(cr, w * 0.2, -h * 0.1, 0, h * 0.3, w * 0.05, cy);
        cairo_curve_to(cr, 0, h * 0.7, w * 0.2, h * 1.1, cx, cy);
        cairo_curve_to(cr, w * 0.8, -h * 0.1, w, h * 0.3, w * 0.95, cy);
        cairo_curve_to(cr, w, h * 0.7, w * 0.8, h * 1.1, cx, cy);
        cairo_close_path(cr);
        break;
    }
    }
}

void drawPiece(cairo_t* cr, const PieceSpec& s, double w, double h) {
    piecePath(cr, s, w, h);
    // The outline grows with the piece but never falls below 2.5: the heart body gets 11, while
    // pieces with a side under 100 stay at 2.5. The path is kept, as the clip that follows turns
    // it into the limit for the decoration inside.
    candyFill(cr, s.colour, std::max(2.5, std::min(w, h) * 0.025), true);
    cairo_save(cr);
    cairo_clip(cr);
    bool body = s.shape == Piece::HeartBody || s.shape == Piece::BarBody || s.shape == Piece::RoundBody;
    if (body) { // squares pressed into the chocolate
        setColor(cr, darker(s.colour, 0.35), 0.6);
        cairo_set_line_width(cr, 5);
        // The grid covers the whole box and relies on the clip for its shape. Clipping has used up
        // the path, so these lines start from an empty one and the outline is not stroked a second
        // time.
        for (double x = 0; x < w; x += 70) {
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x, h);
        }
        for (double y = 0; y < h; y += 70) {
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, w, y);
        }
        cairo_stroke(cr);
        // The width is also passed as the unsigned argument: 560, 620 or 420 for the three bodies.
        // chocPanel passes the unscaled size too, so the tray picture makes the same call as the
        // full one.
        drawSprinkles(cr, 0, 0, w, h, 30, static_cast<unsigned>(w), 7);
    }
    if (s.shape == Piece::Swirl) {
        setColor(cr, hex(0xd9b38c), 0.9);
        cairo_set_line_width(cr, std::min(w, h) * 0.07);
        // The spiral takes two turns, and its radius grows evenly from 0 to 0.42 of the shorter
        // side. The factor on x stretches it to the shape of the piece: in the 270 x 210 box it
        // ends at about 113 across and 88 down. The first cairo_line_to acts as a move, because
        // the path is empty after the clip.
        for (double t = 0; t < 4 * kPi; t += 0.1) {
            double rr = std::min(w, h) * 0.42 * t / (4 * kPi);
            cairo_line_to(cr, w / 2 + rr * std::cos(t) * w / std::min(w, h), h / 2 + rr * std::sin(t));
        }
        cairo_stroke(cr);
    }
    // The clip has to go before the cherry stem is drawn, as the stem lies above the ball and
    // would be cut away. Restoring does not bring back or clear the path, hence the fresh one on
    // the next step.
    cairo_restore(cr);
    cairo_new_path(cr);
    if (s.shape == Piece::Cherry) {
        cairo_move_to(cr, w * 0.5, h * 0.25);
        cairo_curve_to(cr, w * 0.55, h * 0.1, w * 0.7, h * 0.05, w * 0.8, h * 0.04);
        outline(cr, darker(green, 0.3), 4);
    }
    if (s.shape == Piece::Flower) {
        pathCircle(cr, w / 2, h / 2, std::min(w, h) * 0.18);
        candyFill(cr, yellow, 2);
    }
    // Chocolate gets a fainter highlight than the sweets, so the pressed squares under it stay
    // readable.
    shine(cr, w * 0.35, h * 0.3, std::min(w, h) * 0.15, std::min(w, h) * 0.08, body ? 0.25 : 0.5);
}

// Here and in the two functions after it, e.a is the chocolate and e.b the piece on it.
P chocPiece(const Entry& e) {
    PieceSpec s = pieceSpec(e.a, e.b);
    auto c = canvas(s.w, s.h);
    drawPiece(c->cr(), s, s.w, s.h);
    return c;
}

P chocShadow(const Entry& e) {
    // The silhouette of the piece: a soft dark fill with a dashed light rim, so that stacked shadows
    // still show their own outlines.
    PieceSpec s = pieceSpec(e.a, e.b);
    auto c = canvas(s.w, s.h);
    cairo_t* cr = c->cr();
    piecePath(cr, s, s.w, s.h);
    setColor(cr, hex(0x3b2330), 0.45);
    // The plain fill would use up the path, and the dashed rim below still needs it.
    cairo_fill_preserve(cr);
    double dash[] = {8, 6};
    cairo_set_dash(cr, dash, 2, 0);
    setColor(cr, white, 0.85);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    return c;
}

P chocPanel(const Entry& e) {
    // The piece as it lies in the tray: scaled to fit 100 x 80.
    PieceSpec s = pieceSpec(e.a, e.b);
    auto c = canvas(100, 80);
    cairo_t* cr = c->cr();
    // The smaller of the two ratios wins, so the piece fits both ways and keeps its proportions,
    // with at least 2 free on every side. The 620 x 550 bar gets 76 / 550, about 0.138, and
    // becomes about 86 x 76. Small pieces are enlarged: the 56 x 56 candy grows to 76 x 76.
    double k = std::min(96.0 / s.w, 76.0 / s.h);
    // The shift comes before the scaling because it is measured in tray units. For the bar it is
    // about 7 across and 2 down; after the scaling it would shrink with the piece and the picture
    // would sit off centre.
    cairo_translate(cr, (100 - s.w * k) / 2, (80 - s.h * k) / 2);
    cairo_scale(cr, k, k);
    drawPiece(cr, s, s.w, s.h);
    return c;
}

P chocBackground(const Entry&) {
    auto c = fullScreenCanvas();
    cairo_t* cr = c->cr();
    drawSky(cr, 768, 1024, hex(0xffe1ec), hex(0xffc9dc));
    for (int x = 0; x < 768; x += 64) { // striped wallpaper
        // The stripes begin above the design area and run the full screen height, so the bands
        // over and under it are papered as well. Each is half as wide as the step, which leaves an
        // equal gap.
        cairo_rectangle(cr, x, -kScreenBand, 32, kScreenH);
        flatFill(cr, white, 0.25);
    }
    pathRoundedRect(cr, -20, 230, 808, 1000, 40); // table
    candyFill(cr, hex(0xf3b27a), 0);
    pathEllipse(cr, 390, 470, 340, 300); // big plate
    candyFill(cr, white, 6);
    // This ellipse is 50 smaller than the first in both half axes, and the white left showing
    // round it forms the plate's rim.
    pathEllipse(cr, 390, 470, 290, 250);
    candyFill(cr, hex(0xf3f0ff), 2);
    return c;
}

P trayPanel(const Entry& e) {
    // Panels 1 and 2 have a height and a colour of their own, and every other number shares the
    // third set. The colour below must follow the same split.
    int h = e.a == 1 ? 300 : e.a == 2 ? 220 : 260;
    auto c = canvas(768, h);
    cairo_t* cr = c->cr();
    Rgb col = e.a == 1 ? hex(0xffa3c9) : e.a == 2 ? hex(0xc99a6a) : hex(0x9fd8f5);
    pathRoundedRect(cr, 6, 6, 756, h - 12, 40);
    candyFill(cr, col, 8);
    pathRoundedRect(cr, 26, 26, 716, h - 52, 28);
    candyFill(cr, lighter(col, 0.35), 3);
    drawSprinkles(cr, 40, 30, 690, h - 60, 24, static_cast<unsigned>(h), 5);
    return c;
}

// Letter catch -----------------------------------------------------------------------------------

P lettersBackground(const Entry&) {
    auto c = fullScreenCanvas();
    meadow(c->cr(), 640, 5);
    return c;
}

P lettersTree(const Entry&) {
    // The crown spreads over every place where a letter hangs.
    auto c = canvas(768, 760);
    cairo_t* cr = c->cr();
    cairo_new_path(cr);
    // The trunk is drawn first and goes up to y 340, well inside the crown, so its flat top is
    // covered by the leaves.
    cairo_move_to(cr, 330, 760);
    cairo_curve_to(cr, 350, 600, 340, 460, 300, 340);
    cairo_line_to(cr, 470, 340);
    cairo_curve_to(cr, 430, 460, 420, 600, 450, 760);
    cairo_close_path(cr);
    candyFill(cr, brown, 5);
    // Each row is centre x, centre y and radius. The large middle circle reaches the top edge
    // exactly, as 230 - 230 is 0, and the outer ones come within 10 to 12 of the sides, so a
    // larger or shifted puff would be cut off by the canvas.
    const double puffs[][3] = {{384, 230, 230}, {180, 270, 170}, {588, 270, 170}, {112, 165, 100},
                               {656, 165, 100}, {384, 162, 150}, {260, 360, 120}, {508, 360, 120}};
    cairo_new_path(cr);
    for (const auto& p : puffs) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, p[0], p[1], p[2], 0, 2 * kPi);
    }
    candyFill(cr, hex(0x5cc96b), 6);
    Scatter s(12);
    for (int i = 0; i < 18; ++i)
        drawFlower(cr, s.between(60, 708), s.between(60, 440), 7, i % 2 ? pink : white);
    return c;
}

P grass(const Entry& e) {
    auto c = canvas(220, 110);
    drawGrassTuft(c->cr(), 110, 110, 200, e.a == 1 ? 100 : 80, e.a == 1 ? hex(0x49b85a) : hex(0x6fd16a));
    drawFlower(c->cr(), 60, 60, 9, pink);
    drawFlower(c->cr(), 160, 50, 8, yellow);
    return c;
}

// The tailed l of the readers' typeface (its glyph "l.TailL", which a plain "l" does not reach without
// the font's feature): an l with a tail is not taken for a capital I or a one.
constexpr unsigned long kTailedL = 2765;

// One letter in the readers' typeface, centred on (cx, cy), with an outline; the l with its tail where
// the font has it (the glyph is as tall as a plain l and wider), else the plain l.
void readerLetter(cairo_t* cr, char l, double cx, double cy, double size, Rgb fill, Rgb outlineColor,
                  double outlineWidth) {
    cairo_select_font_face(cr, kReaderFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t plain, tailed;
    cairo_text_extents(cr, "l", &plain);
    cairo_glyph_t glyph{kTailedL, 0, 0};
    cairo_glyph_extents(cr, &glyph, 1, &tailed);
    bool hasTail =
        std::abs(tailed.height - plain.height) < plain.height * 0.1 && tailed.width > plain.width * 1.4;
    if (l != 'l' || !hasTail) {
        centredText(cr, std::string(1, l), cx, cy, size, fill, outlineColor, outlineWidth, kReaderFace);
        return;
    }
    glyph.x = cx - tailed.width / 2 - tailed.x_bearing;
    glyph.y = cy - tailed.height / 2 - tailed.y_bearing;
    cairo_new_path(cr);
    cairo_glyph_path(cr, &glyph, 1);
    setColor(cr, outlineColor);
    cairo_set_line_width(cr, outlineWidth * 2);
    cairo_stroke_preserve(cr);
    setColor(cr, fill);
    cairo_fill(cr);
}

// Thirteen deep colours, each at least 3:1 against the white letter even at the ball's lighter top,
// so that neighbouring letters of the alphabet never share one; none is the green of the tree's crown.
Rgb letterColour(char l) {
    const Rgb ring[] = {hex(0xc62828), hex(0x1565c0), hex(0x8e24aa), hex(0xb85c00), hex(0x00796b),
                        hex(0xd81b60), hex(0x283593), hex(0x795548), hex(0x2e7d32), hex(0x827717),
                        hex(0x455a64), hex(0x880e4f), hex(0x212121)};
    return ring[(l - 'a') % 13];
}

P letter(const Entry& e) {
    // Normal, pressed and highlight pictures of a letter: a candy ball with the letter on it, in the
    // early readers' typeface, as large as the ball holds, and a white rim that parts the ball from
    // the crown behind it.
    char l = static_cast<char>(e.a);
    int variant = e.b;
    auto c = canvas(110, 110);
    cairo_t* cr = c->cr();
    Rgb col = letterColour(l);
    if (variant == 2) { // highlight: a golden glow around a brighter ball
        cairo_pattern_t* g = cairo_pattern_create_radial(55, 55, 30, 55, 55, 55);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.3, 1);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.85, 0.2, 0);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        col = lighter(col, 0.2);
    }
    double r = variant == 1 ? 44 : 48;
    if (variant == 1)
        col = darker(col, 0.25);
    pathCircle(cr, 55, 57, r + 4);
    flatFill(cr, darker(col, 0.4));
    pathCircle(cr, 55, 57, r + 1);
    flatFill(cr, white);
    pathCircle(cr, 55, 57, r - 2);
    flatFill(cr, col);
    if (variant != 1)
        shine(cr, 36, 32, 12, 6, 0.45);
    readerLetter(cr, l, 55, 57, variant == 1 ? 66 : 74, white, darker(col, 0.5), 3);
    if (variant == 2) { // a thick golden ring and four sparkles: "this one!" even without colour
        pathCircle(cr, 55, 57, r + 4);
        outline(cr, hex(0xffe14a), 7);
        const double sparkles[][2] = {{13, 15}, {97, 15}, {13, 99}, {97, 99}};
        for (const auto& p : sparkles) {
            pathStar(cr, p[0], p[1], 12, 4, 4, 0);
            candyFill(cr, hex(0xffe14a), 2);
        }
    }
    return c;
}

// Candy counting ---------------------------------------------------------------------------------

P countBackground(const Entry&) {
    auto c = fullScreenCanvas();
    cairo_t* cr = c->cr();
    drawSky(cr, 768, 1024, hex(0x93dc7e), hex(0x74cc6e));
    // The tractors' dirt track, through their stops (design points, y up).
    const double stops[][2] = {{681, 1060}, {344, 823}, {228, 738}, {233, 636}, {343, 559},
                               {643, 448},  {743, 400}, {737, 330}, {457, 167}, {-130, -200}};
    // This flips y from the design's upward axis to cairo's downward one: the stop (344, 823)
    // lands at y 201. The first and last stops fall outside the design area, at y -36 and at x
    // -130, y 1224, so the track runs off the picture and does not end in view.
    auto track = [&] {
        cairo_new_path(cr);
        for (const auto& s : stops)
            cairo_line_to(cr, s[0], 1024 - s[1]);
    };
    track();
    setColor(cr, hex(0xb98a52));
    cairo_set_line_width(cr, 90);
    cairo_stroke(cr);
    // Stroking used up the path, so it is built again for the second pass. The lighter line is 70
    // wide on one of 90, which leaves a darker border of 10 on each side.
    track();
    setColor(cr, hex(0xd9ae74));
    cairo_set_line_width(cr, 70);
    cairo_stroke(cr);
    drawSprinkles(cr, 0, -kScreenBand, 768, kScreenH, 70, 3, 4);
    return c;
}

P countGrass(const Entry& e) {
    auto c = fullScreenCanvas();
    cairo_t* cr = c->cr();
    // The factor gives each layer its own seed, 31 for the first and 62 for the second, so their
    // tufts do not fall on the same places.
    Scatter s(e.a * 31u);
    for (int i = 0; i < (e.a == 1 ? 14 : 10); ++i) {
        double x = s.between(0, 768), y = s.between(-100, 1024 + kScreenBand);
        drawGrassTuft(cr, x, y, s.between(50, 90), s.between(30, 50),
                      e.a == 1 ? hex(0x4fbf58) : hex(0x66cc60));
        // Every third tuft gets a flower, starting with the first: 5 of the 14 in layer 1 and 4 of
        // the 10 in the other. It is placed from the tuft's own x and y and so stays with it.
        if (i % 3 == 0)
            drawFlower(cr, x + 20, y - 25, 6, e.a == 1 ? pink : yellow);
    }
    return c;
}

P countTree(const Entry& e) {
    if (e.a == 1) {
        auto c = canvas(170, 220);
        drawRoundTree(c->cr(), 85, 220, 215, hex(0x4cb85c));
        return c;
    }
    if (e.a == 2) { // a candy-cane barrier that turns on its foot to open the way
        auto c = canvas(60, 240);
        cairo_t* cr = c->cr();
        // The corner radius is half the width of 32, which makes both ends fully round.
        pathRoundedRect(cr, 14, 6, 32, 230, 16);
        candyFill(cr, white, 4, true);
        cairo_save(cr);
        cairo_clip(cr);
        setColor(cr, red);
        cairo_set_line_width(cr, 12);
        // Nine slanted stripes start above the cane and the last one ends below it, so neither end
        // is left plain. They cross the full canvas width and the clip cuts them to the cane.
        for (int y = -20; y < 260; y += 32) {
            cairo_move_to(cr, 0, y + 30);
            cairo_line_to(cr, 60, y);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
        return c;
    }
    auto c = canvas(120, 120);
    drawBush(c->cr(), 60, 70, 115, 90, hex(0x6bd06b));
    return c;
}

// Where the candies of a group of n lie, in a 170 x 150 picture: one size for every group, each
// candy clear of the others and of the plate's rim, so that a child can count them one by one.
constexpr double kGroupCandyRadius = 14;
// A twisted candy reaches 1.75 radii sideways, 24.5 here, so two of them 60 apart keep a gap of
// 11. In the group of five the middle candy overlaps its neighbours' columns, but their balls end
// at y 56 and its own begins at 64. Every number other than 1 to 4 gets the five places, so a
// larger group needs a case of its own.
std::vector<std::pair<double, double>> groupLayout(int n) {
    switch (n) {
    case 1:
        return {{85, 78}};
    case 2:
        return {{55, 78}, {115, 78}};
    case 3:
        return {{85, 50}, {55, 106}, {115, 106}};
    case 4:
        return {{55, 52}, {115, 52}, {55, 104}, {115, 104}};
    default:
        return {{52, 42}, {118, 42}, {85, 78}, {52, 114}, {118, 114}};
    }
}

// The flag has the same name as the palette colour and hides it inside this function, which is why
// the colour is written with its namespace here.
P candyGroup(const Entry& e, bool white) {
    auto c = canvas(170, 150);
    cairo_t* cr = c->cr();
    const Rgb cols[] = {red, blue, orange, purple, green};
    pathEllipse(cr, 85, 78, 82, 70);
    if (white)
        flatFill(cr, palette::white, 0.9);
    else
        candyFill(cr, hex(0xfff3c4), 3);
    const double r = kGroupCandyRadius;
    int i = 0;
    // Both versions take their places from the same layout and use the same canvas, so the white
    // picture covers the coloured one candy for candy.
    for (auto [x, y] : groupLayout(e.a)) {
        if (white) { // the same candies as light: the flash of a tap
            for (int side = -1; side <= 1; side += 2) {
                cairo_new_path(cr);
                cairo_move_to(cr, x + side * r * 0.6, y);
                cairo_line_to(cr, x + side * r * 1.75, y - r * 0.8);
                cairo_line_to(cr, x + side * r * 1.75, y + r * 0.8);
                cairo_close_path(cr);
                flatFill(cr, palette::white);
            }
            // The white ball is 3 larger than the coloured one, so the flash also covers the edge
            // of the candy beneath it.
            pathCircle(cr, x, y, r + 3);
            flatFill(cr, palette::white);
        } else {
            drawWrappedCandy(cr, x, y, r, cols[i % 5], 0);
        }
        ++i;
    }
    return c;
}

// Lollipop patterns ------------------------------------------------------------------------------

P lollyBackground(const Entry&) {
    auto c = fullScreenCanvas();
    meadow(c->cr(), 520, 9);
    return c;
}

P lollyBed(const Entry&) {
    // The garden bed with the six sticks the candies grow on; centred at design (419, 614).
    auto c = canvas(700, 820);
    cairo_t* cr = c->cr();
    const double columns[] = {190, 280, 370, 460, 555, 645};
    for (double x : columns) {
        // Centred at x 419, a picture 700 wide starts at design x 69, so this turns a design
        // column into a picture column: 190 becomes 121. Its top falls on design y 1024, since 614
        // + 410 is 1024, and that is why heights below are written as 1024 minus the design value.
        double ix = x - 69;
        pathRoundedRect(cr, ix - 8, 1024 - 960, 16, 960 - 300, 8);
        candyFill(cr, cream, 3);
    }
    // The sticks run down to y 724 and the bed starts at y 679. Drawn after them, it hides their
    // lower ends so that they seem to stand in the soil.
    pathRoundedRect(cr, 20, 1024 - 345, 660, 150, 60);
    candyFill(cr, hex(0xb07a4a), 5);
    drawSprinkles(cr, 40, 1024 - 330, 620, 110, 30, 4, 5);
    return c;
}

P lollyCandy(const Entry& e) {
    // The four kinds differ in shape as well as colour: red ball, yellow star, green square, purple heart.
    auto c = canvas(84, 100);
    cairo_t* cr = c->cr();
    switch (e.a) {
    case 1:
        pathCircle(cr, 42, 54, 38);
        candyFill(cr, red, 4, true);
        cairo_save(cr);
        cairo_clip(cr);
        setColor(cr, white, 0.6);
        cairo_set_line_width(cr, 7);
        // The spiral makes two and a half turns while its radius grows from 0 to 38, the edge of
        // the ball; half way through it is 19. The clip keeps the thick line from spilling over
        // the rim at the end.
        cairo_new_path(cr);
        for (double t = 0; t < 5 * kPi; t += 0.1)
            cairo_line_to(cr, 42 + 38 * t / (5 * kPi) * std::cos(t), 54 + 38 * t / (5 * kPi) * std::sin(t));
        cairo_stroke(cr);
        cairo_restore(cr);
        break;
    case 2:
        pathStar(cr, 42, 55, 42, 19, 5);
        candyFill(cr, hex(0xffc61a), 4);
        break;
    case 3:
        pathRoundedRect(cr, 6, 18, 72, 72, 14);
        candyFill(cr, hex(0x2fb84a), 4);
        break;
    default:
        pathHeart(cr, 42, 56, 60);
        candyFill(cr, purple, 4);
        break;
    }
    cairo_new_path(cr);
    shine(cr, 28, 36, 11, 6, 0.6);
    return c;
}

// Shape and colour search ------------------------------------------------------------------------

// A tall tree far behind the hill: a trunk from the ground up to a leafy crown of radius r round
// (x, crownY), without candy dots, so that nothing on it looks like one of the objects.
void drawFarTree(cairo_t* cr, double x, double groundY, double crownY, double r, Rgb crown) {
    // The trunk starts at the crown's centre, not at its lower edge, so no gap can open between
    // them. Its width follows r, and the crown is drawn afterwards over its upper part.
    double tw = r * 0.32;
    pathRoundedRect(cr, x - tw / 2, crownY, tw, groundY - crownY, tw * 0.3);
    candyFill(cr, darker(brown, 0.1), 2);
    // Offsets and radii are in units of r. Together the puffs reach 1.2 r to each side and 1 r up
    // and down, so the crown is wider than r suggests: at 105 it spans 126 each way.
    const double puffs[][3] = {
        {-0.62, 0.18, 0.58}, {0.62, 0.18, 0.58}, {0, -0.25, 0.75}, {-0.3, 0.45, 0.55}, {0.3, 0.45, 0.55}};
    cairo_new_path(cr);
    for (const auto& p : puffs) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + p[0] * r, crownY + p[1] * r, p[2] * r, 0, 2 * kPi);
    }
    candyFill(cr, crown, 3);
    shine(cr, x - r * 0.3, crownY - r * 0.5, r * 0.35, r * 0.2, 0.3);
}

P shapesBackground(const Entry&) {
    // No clouds painted in the sky: the two highest hiding places lie in the crowns of two tall
    // trees behind the hill, and the drifting clouds pass above.
    auto c = fullScreenCanvas();
    cairo_t* cr = c->cr();
    const double horizon = 420;
    drawSky(cr, 768, 1024, hex(0x86d0ff), hex(0xfde8f4));
    // The trees go between the sky and the hills, so the hills can cover the feet of the trunks,
    // which end 30 below the horizon. That order is why the scene is built here step by step and
    // not through meadow.
    drawFarTree(cr, 188, horizon + 30, 94, 105, hex(0x3d9460));
    drawFarTree(cr, 621, horizon + 30, 99, 105, hex(0x42985a));
    drawHills(cr, 768, 1024, horizon, hex(0xa5e58f), hex(0x79d176));
    Scatter sc(13);
    for (int i = 0; i < 28; ++i)
        drawFlower(cr, sc.between(10, 758), sc.between(horizon + 90, 1015), sc.between(4, 8),
                   i % 3 == 0   ? pink
                   : i % 3 == 1 ? yellow
                                : white);
    return c;
}

P shapesPlant(const Entry& e) {
    // Low enough that every hidden object still peeks out, in a deeper green than the green egg.
    switch (e.a) {
    case 1: {
        auto c = canvas(150, 115);
        drawBush(c->cr(), 75, 62, 142, 92, hex(0x2e9468));
        return c;
    }
    case 4: {
        auto c = canvas(110, 150);
        drawGrassTuft(c->cr(), 55, 150, 100, 140, hex(0x2f8f5a));
        drawFlower(c->cr(), 55, 24, 12, pink);
        return c;
    }
    case 5: {
        auto c = canvas(80, 120);
        drawGrassTuft(c->cr(), 40, 120, 76, 115, hex(0x3a9c5e));
        return c;
    }
    case 6: {
        auto c = canvas(190, 120);
        drawBush(c->cr(), 95, 66, 180, 96, hex(0x3aa072));
        return c;
    }
    // Plants without a case of their own, such as 2 and 3, all share this bush, the largest of the
    // set.
    default: {
        auto c = canvas(200, 140);
        drawBush(c->cr(), 100, 76, 190, 112, hex(0x2b8a60));
        return c;
    }
    }
}

P shapesTree(const Entry&) {
    auto c = canvas(320, 460);
    drawRoundTree(c->cr(), 160, 460, 455, hex(0x47b75a));
    return c;
}

P shape(const Entry& e) {
    // Each object has exactly the shape and colour its voice line names.
    auto c = canvas(120, 120);
    cairo_t* cr = c->cr();
    // The cases only put a path in place and choose a colour. The shared steps after the switch do
    // the painting, so a case that left no path would draw just the shine.
    Rgb col;
    switch (e.a) {
    case 1:
        pathRoundedRect(cr, 6, 28, 108, 64, 8);
        col = hex(0x8fd3ff);
        break; // rectangle, light blue
    case 2:
        pathPolygon(cr, 60, 60, 54, 6, 0);
        col = hex(0x1f6fe0);
        break; // hexagon, blue
    case 3: {
        // An egg standing up: as wide as it is round at the bottom, narrower towards the top.
        cairo_new_path(cr);
        // The egg is two halves of a unit circle, stretched 44 down for the lower half and 60 up
        // for the upper one. Both are 42 wide from the centre and meet at y 68, the first ending
        // at x 18 where the second begins, so the outline has no step. It runs from y 8 to 112.
        // Each scale is undone at once so that it does not distort the lines stroked later.
        cairo_save(cr);
        cairo_translate(cr, 60, 68);
        cairo_scale(cr, 42, 44);
        cairo_arc(cr, 0, 0, 1, 0, kPi);
        cairo_restore(cr);
        cairo_save(cr);
        cairo_translate(cr, 60, 68);
        cairo_scale(cr, 42, 60);
        cairo_arc(cr, 0, 0, 1, kPi, 2 * kPi);
        cairo_restore(cr);
        cairo_close_path(cr);
        col = hex(0x2fb84a);
        break; // ovoid, green
    }
    case 4:
        pathPolygon(cr, 60, 70, 58, 3, -90);
        col = hex(0x8e3fd0);
        break; // triangle, purple
    case 5:
        pathEllipse(cr, 60, 60, 56, 36);
        col = hex(0xff8a1c);
        break; // oval, orange
    case 6:
        pathPolygon(cr, 60, 63, 55, 5, -90);
        col = hex(0x1a237e);
        break; // pentagon, dark blue
    case 7:
        pathCircle(cr, 60, 60, 52);
        col = hex(0xe5262e);
        break; // round, red
    default:
        pathRoundedRect(cr, 12, 12, 96, 96, 8);
        col = hex(0xff6fb5);
        break; // square, pink
    }
    // The white border is stroked first, which uses up the path, so a copy is kept to fill the
    // same shape afterwards. The fill then hides the inner half of the 9 wide line and leaves a
    // white rim outside. The copy belongs to this function and is freed below.
    cairo_path_t* outlinePath = cairo_copy_path(cr);
    setColor(cr, white);
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    cairo_append_path(cr, outlinePath);
    candyFill(cr, col, 3);
    cairo_path_destroy(outlinePath);
    shine(cr, 44, 42, 14, 8, 0.5);
    return c;
}

// Hidden things ----------------------------------------------------------------------------------

P hiddenBackground(const Entry&) {
    auto c = fullScreenCanvas();
    // The horizon is higher than in the other meadows, so flowers start at y 390 and the grass
    // takes up more of the screen.
    meadow(c->cr(), 300, 17);
    return c;
}

P hiddenFrontBackground(const Entry&) {
    // A flower border over the scene: transparent wherever things hide.
    auto c = fullScreenCanvas();
    cairo_t* cr = c->cr();
    Scatter s(99);
    // These flowers lie below y 1024, in the lower screen band, outside the design area.
    for (int i = 0; i < 16; ++i)
        drawFlower(cr, s.between(0, 768), s.between(1120, 1145), 10, i % 2 ? pink : yellow);
    // The upper row sits above y 0, in the other band, and only between x 240 and 540.
    for (int i = 0; i < 8; ++i)
        drawFlower(cr, 240 + s.between(0, 300), s.between(-118, -100), 9, i % 2 ? white : pink);
    return c;
}

P hiddenTree(const Entry& e) {
    int w = e.a == 1 ? 260 : 240, h = e.a == 1 ? 420 : 380;
    // The canvas height is also the y of the tree's foot and the height handed on, so the tree
    // stands on the bottom edge of its picture.
    auto c = canvas(w, h);
    drawRoundTree(c->cr(), w / 2.0, h, h, e.a == 1 ? hex(0x4ab95b) : hex(0x5cc66a));
    return c;
}

constexpr double kHiddenThingScale = 0.6;

P hiddenThing(const Entry& e) {
    // Drawn small in the middle of its picture, so that the closed front over it hides it whole.
    auto c = canvas(100, 100);
    cairo_t* cr = c->cr();
    cairo_translate(cr, 50, 50);
    cairo_scale(cr, kHiddenThingScale, kHiddenThingScale);
    cairo_translate(cr, -50, -50);
    switch (e.a) {
    case 1: // a red candy apple
        pathCircle(cr, 50, 58, 36);
        candyFill(cr, red, 4);
        cairo_new_path(cr);
        cairo_move_to(cr, 50, 24);
        cairo_line_to(cr, 52, 8);
        outline(cr, brown, 5);
        cairo_new_path(cr);
        cairo_move_to(cr, 54, 16);
        cairo_curve_to(cr, 66, 4, 78, 10, 80, 14);
        cairo_curve_to(cr, 72, 24, 60, 22, 54, 16);
        candyFill(cr, green, 2);
        shine(cr, 36, 44, 10, 6);
        break;
    case 2: // a pink cupcake
        cairo_new_path(cr);
        cairo_move_to(cr, 22, 56);
        cairo_line_to(cr, 78, 56);
        cairo_line_to(cr, 70, 94);
        cairo_line_to(cr, 30, 94);
        cairo_close_path(cr);
        candyFill(cr, sky, 3);
        pathCloud(cr, 50, 42, 74, 40);
        candyFill(cr, pink, 3);
        pathCircle(cr, 50, 16, 9);
        candyFill(cr, red, 2);
        break;
    case 3: // an ice cream cone
        cairo_new_path(cr);
        cairo_move_to(cr, 28, 46);
        cairo_line_to(cr, 72, 46);
        cairo_line_to(cr, 50, 98);
        cairo_close_path(cr);
        candyFill(cr, hex(0xe3a55a), 3);
        pathCircle(cr, 50, 36, 26);
        candyFill(cr, mint, 3);
        shine(cr, 40, 26, 8, 5);
        break;
    case 4: // a yellow donut
        pathCircle(cr, 50, 50, 42);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, 50, 50, 15, 2 * kPi, 0);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        candyFill(cr, hex(0xffc21a), 4);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        drawSprinkles(cr, 18, 14, 64, 24, 10, 5, 4);
        break;
    default: // a swirl lollipop on a stick
        pathRoundedRect(cr, 46, 50, 8, 48, 4);
        candyFill(cr, cream, 2);
        pathCircle(cr, 50, 36, 32);
        candyFill(cr, purple, 4, true);
        cairo_save(cr);
        cairo_clip(cr);
        setColor(cr, white, 0.7);
        cairo_set_line_width(cr, 6);
        cairo_new_path(cr);
        for (double t = 0; t < 5 * kPi; t += 0.1)
            cairo_line_to(cr, 50 + 32 * t / (5 * kPi) * std::cos(t), 36 + 32 * t / (5 * kPi) * std::sin(t));
        cairo_stroke(cr);
        cairo_restore(cr);
        break;
    }
    return c;
}

// The covers of the ten hiding spots: bushes (1, 6), stones (2, 4), round trees (3, 5, 7, 8) and firs (9).
P hiddenFront(const Entry& e, bool glow) {
    int w = 180, h = 170;
    if (e.a == 9)
        w = 130, h = 160;
    auto c = canvas(w, h);
    cairo_t* cr = c->cr();
    if (glow) {
        cairo_pattern_t* g = cairo_pattern_create_radial(w / 2.0, h / 2.0, 20, w / 2.0, h / 2.0, w / 2.0);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.93, 0.3, 0.7);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.9, 0.3, 0);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
    }
    Rgb leaf = glow ? hex(0x7bd64f) : hex(0x4aa85a);
    switch (e.a) {
    case 1:
    case 6:
        drawBush(cr, w / 2.0, h / 2.0 + 5, w - 10, h - 30, leaf);
        break;
    case 2:
    case 4:
        drawStone(cr, w / 2.0, h / 2.0 + 10, w - 20, h - 50);
        break;
    case 9: { // a little fir, broad down to the ground: side by side they hide what lies low
        pathRoundedRect(cr, w / 2.0 - 11, h - 28, 22, 26, 4);
        candyFill(cr, brown, 3);
        // Each tier: its foot, its tip and its half width, lowest first so the upper ones lie over it.
        const double tiers[3][3] = {
            {h - 16.0, h * 0.42, w * 0.47}, {h * 0.74, h * 0.2, w * 0.42}, {h * 0.5, 4, w * 0.35}};
        for (const auto& tier : tiers) {
            double foot = tier[0], tip = tier[1], half = tier[2];
            cairo_new_path(cr);
            cairo_move_to(cr, w / 2.0 - half, foot);
            cairo_curve_to(cr, w / 2.0 - half * 0.55, foot - (foot - tip) * 0.35, w / 2.0 - half * 0.25,
                           tip + (foot - tip) * 0.2, w / 2.0, tip);
            cairo_curve_to(cr, w / 2.0 + half * 0.25, tip + (foot - tip) * 0.2, w / 2.0 + half * 0.55,
                           foot - (foot - tip) * 0.35, w / 2.0 + half, foot);
            cairo_curve_to(cr, w / 2.0 + half * 0.5, foot + 8, w / 2.0 - half * 0.5, foot + 8, w / 2.0 - half,
                           foot);
            cairo_close_path(cr);
            candyFill(cr, leaf, 4);
        }
        // Tufts of grass at its foot close the gaps between the trunks of firs that stand side by side.
        drawGrassTuft(cr, w / 2.0, h, w - 6, 34, darker(leaf, 0.1));
        drawFlower(cr, w * 0.38, h * 0.62, 7, glow ? yellow : pink);
        drawFlower(cr, w * 0.6, h * 0.36, 7, white);
        break;
    }
    default: { // a round little tree, crown low enough to cover what hides behind it
        double tw = 26;
        pathRoundedRect(cr, w / 2.0 - tw / 2, h * 0.55, tw, h * 0.45, 6);
        candyFill(cr, brown, 3);
        cairo_new_path(cr);
        cairo_arc(cr, w / 2.0, h * 0.42, w * 0.36, 0, 2 * kPi);
        cairo_new_sub_path(cr);
        cairo_arc(cr, w * 0.3, h * 0.55, w * 0.22, 0, 2 * kPi);
        cairo_new_sub_path(cr);
        cairo_arc(cr, w * 0.7, h * 0.55, w * 0.22, 0, 2 * kPi);
        candyFill(cr, leaf, 4);
        drawGrassTuft(cr, w / 2.0, h, w * 0.78, h * 0.32, darker(leaf, 0.1)); // beside the trunk, too
        drawFlower(cr, w * 0.4, h * 0.35, 8, glow ? yellow : pink);
        drawFlower(cr, w * 0.65, h * 0.5, 8, white);
        break;
    }
    }
    if (glow && (e.a == 2 || e.a == 4)) {
        drawStone(cr, w / 2.0, h / 2.0 + 10, w - 20, h - 50);
        pathEllipse(cr, w / 2.0, h / 2.0 + 10, (w - 20) * 0.55, (h - 50) * 0.55);
        outline(cr, hex(0xffe14a), 4, 0.9);
    }
    return c;
}

} // namespace

void addGamePictures(PictureBook& b) {
    b["run_sky"] = {1, runSky};
    b["run_garden"] = {1, runGarden};
    b["run_object"] = {2, runObject};
    b["run_tree"] = {2, runTree};
    b["door"] = {1, door};
    b["choc_bg"] = {1, chocBackground};
    b["tray_panel"] = {1, trayPanel};
    b["choc_piece"] = {3, chocPiece};
    b["choc_shadow"] = {3, chocShadow};
    b["choc_panel"] = {3, chocPanel};
    b["letters_bg"] = {1, lettersBackground};
    b["letters_tree"] = {2, lettersTree};
    b["grass"] = {1, grass};
    b["letter"] = {5, letter};
    b["count_bg"] = {1, countBackground};
    b["count_grass"] = {1, countGrass};
    b["count_tree"] = {1, countTree};
    b["candy_group"] = {3, [](const Entry& e) { return candyGroup(e, false); }};
    b["candy_group_white"] = {3, [](const Entry& e) { return candyGroup(e, true); }};
    b["lolly_bg"] = {1, lollyBackground};
    b["lolly_bed"] = {1, lollyBed};
    b["lolly_candy"] = {1, lollyCandy};
    b["shapes_bg"] = {3, shapesBackground};
    b["shapes_plant"] = {2, shapesPlant};
    b["shapes_tree"] = {1, shapesTree};
    b["shape"] = {2, shape};
    b["hidden_bg"] = {1, hiddenBackground};
    b["hidden_front_bg"] = {1, hiddenFrontBackground};
    b["hidden_tree"] = {1, hiddenTree};
    b["hidden_thing"] = {3, hiddenThing};
    b["hidden_front"] = {4, [](const Entry& e) { return hiddenFront(e, false); }};
    b["hidden_front_glow"] = {4, [](const Entry& e) { return hiddenFront(e, true); }};
}

} // namespace lv::assets
