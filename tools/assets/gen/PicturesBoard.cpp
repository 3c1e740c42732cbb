// Pictures of the board: the meadow, the winding candy path with its 100 tiles, the tokens and the die.
#include "tools/assets/gen/Recipes.h"

#include "game/app/StationFacts.h"
#include "game/board/BoardTiles.h"

#include <array>
#include <cmath>

namespace lv::assets {

namespace {

using namespace palette;

bool isStation(int tile) {
    for (const game::StationFact& station : game::kStationFacts)
        if (station.tile == tile)
            return true;
    return false;
}

// The colour of a tile's ring, cycling along the path.
Rgb tileColour(int tile) {
    const Rgb ring[] = {pink, orange, lime, sky, purple, yellow};
    return ring[(tile - 1) % 6];
}

P boardBackground(const Entry&) {
    auto c = fullScreenCanvas();
    cairo_t* cr = c->cr();
    drawSky(cr, 768, 1024, hex(0xa8e88f), hex(0x72cf72));
    Scatter s(41);
    for (int i = 0; i < 40; ++i) {
        double x = s.between(0, 768), y = s.between(-kScreenBand, 1024 + kScreenBand);
        drawFlower(cr, x, y, s.between(5, 9), i % 3 == 0 ? pink : i % 3 == 1 ? yellow : white);
    }
    drawSprinkles(cr, 0, -kScreenBand, 768, kScreenH, 170, 7, 5);
    // A river of chocolate at the top edge and a candy fence at the bottom.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -kScreenBand);
    cairo_line_to(cr, 768, -kScreenBand);
    cairo_line_to(cr, 768, 40);
    cairo_curve_to(cr, 520, 80, 260, 10, 0, 60);
    cairo_close_path(cr);
    candyFill(cr, chocolate, 0);
    return c;
}

// Design point to the path picture (centred at design (390, 482), 768 x 1024).
void pathPoint(int tile, double& x, double& y) {
    x = game::kBoardTiles[tile - 1].x - 6.0;
    y = 994.0 - game::kBoardTiles[tile - 1].y;
}

P boardPath(const Entry&) {
    auto c = canvas(768, 1024);
    cairo_t* cr = c->cr();
    // A smooth road through the tile centres (Catmull-Rom through the points).
    auto road = [&] {
        cairo_new_path(cr);
        double x0, y0;
        pathPoint(1, x0, y0);
        cairo_move_to(cr, x0 - 30, y0 + 60); // from the start place beside tile 1
        cairo_line_to(cr, x0, y0);
        for (int t = 1; t < 100; ++t) {
            double p0x, p0y, p1x, p1y, p2x, p2y, p3x, p3y;
            pathPoint(std::max(1, t - 1), p0x, p0y);
            pathPoint(t, p1x, p1y);
            pathPoint(t + 1, p2x, p2y);
            pathPoint(std::min(100, t + 2), p3x, p3y);
            cairo_curve_to(cr, p1x + (p2x - p0x) / 6, p1y + (p2y - p0y) / 6, p2x - (p3x - p1x) / 6,
                           p2y - (p3y - p1y) / 6, p2x, p2y);
        }
    };
    road();
    setColor(cr, hex(0xb0567e));
    cairo_set_line_width(cr, 60);
    cairo_stroke(cr);
    road();
    setColor(cr, hex(0xffe9f3));
    cairo_set_line_width(cr, 50);
    cairo_stroke(cr);
    road();
    setColor(cr, hex(0xff9fc8), 0.6);
    double dash[] = {10, 18};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    for (int t = 1; t <= 100; ++t) {
        double x, y;
        pathPoint(t, x, y);
        pathCircle(cr, x, y, 24);
        flatFill(cr, darker(tileColour(t), 0.1), 0.35);
    }
    // Stations stand out with a golden star under their number, above the neighbouring tiles.
    for (const game::StationFact& station : game::kStationFacts) {
        const int t = station.tile;
        double x, y;
        pathPoint(t, x, y);
        pathStar(cr, x, y, 40, 26, 8);
        candyFill(cr, yellow, 3);
    }
    // The start pad where both figures wait.
    pathRoundedRect(cr, 14, 994 - 145 - 22, 130, 44, 20);
    candyFill(cr, yellow, 3);
    return c;
}

P boardCandy(const Entry&) {
    // A small lollipop standing on the ground (anchor at the middle of its bottom edge).
    auto c = canvas(74, 96);
    drawLollipopTree(c->cr(), 37, 96, 96, rose, white);
    return c;
}

P boardObject(const Entry& e) {
    if (e.a == 1) { // a gingerbread candy house
        auto c = canvas(180, 200);
        cairo_t* cr = c->cr();
        groundShadow(cr, 90, 188, 80, 10);
        pathRoundedRect(cr, 25, 80, 130, 108, 10);
        candyFill(cr, hex(0xc98a4b), 4);
        cairo_new_path(cr);
        cairo_move_to(cr, 10, 90);
        cairo_line_to(cr, 90, 14);
        cairo_line_to(cr, 170, 90);
        cairo_close_path(cr);
        candyFill(cr, pink, 4);
        cairo_new_path(cr);
        for (int i = 0; i < 7; ++i)
            cairo_arc(cr, 20 + i * 23.3, 92, 11, 0, kPi);
        flatFill(cr, white);
        pathRoundedRect(cr, 72, 124, 36, 64, 14);
        candyFill(cr, chocolate, 3);
        pathRoundedRect(cr, 36, 108, 28, 28, 6);
        candyFill(cr, sky, 3);
        pathRoundedRect(cr, 118, 108, 28, 28, 6);
        candyFill(cr, sky, 3);
        drawWrappedCandy(cr, 90, 56, 12, yellow);
        return c;
    }
    if (e.a == 2) { // a row of gumdrops along the bottom edge
        auto c = canvas(320, 130);
        const Rgb cols[] = {pink, yellow, lime, orange, sky, purple};
        for (int i = 0; i < 6; ++i)
            drawGumdrop(c->cr(), 30 + i * 52, 120, 28, cols[i]);
        return c;
    }
    auto c = canvas(110, 90); // two gumdrops and a cane
    drawCandyCane(c->cr(), 22, 88, 80, 10);
    drawGumdrop(c->cr(), 58, 88, 24, lime);
    drawGumdrop(c->cr(), 88, 88, 18, pink);
    return c;
}

P diePlate(const Entry&) {
    auto c = canvas(170, 170);
    cairo_t* cr = c->cr();
    pathCircle(cr, 85, 85, 80);
    candyFill(cr, hex(0x8e5bd6), 6);
    pathCircle(cr, 85, 85, 64);
    candyFill(cr, lilac, 3);
    for (int i = 0; i < 12; ++i) {
        double a = i * kPi / 6;
        pathCircle(cr, 85 + 72 * std::cos(a), 85 + 72 * std::sin(a), 4);
        flatFill(cr, white, 0.9);
    }
    return c;
}

// Pips of a die face in face coordinates [-1, 1] (y down).
void drawPips(cairo_t* cr, int value, double shade) {
    const double o = 0.5;
    std::vector<std::array<double, 2>> pips;
    switch (value) {
    case 1:
        pips = {{0, 0}};
        break;
    case 2:
        pips = {{-o, -o}, {o, o}};
        break;
    case 3:
        pips = {{-o, -o}, {0, 0}, {o, o}};
        break;
    case 4:
        pips = {{-o, -o}, {o, -o}, {-o, o}, {o, o}};
        break;
    case 5:
        pips = {{-o, -o}, {o, -o}, {0, 0}, {-o, o}, {o, o}};
        break;
    default:
        pips = {{-o, -o}, {o, -o}, {-o, 0}, {o, 0}, {-o, o}, {o, o}};
        break;
    }
    double r = value == 1 ? 0.3 : 0.19;
    Rgb pip = value == 1 ? red : hex(0x4a1f5c);
    for (const auto& p : pips) {
        pathCircle(cr, p[0], p[1], r);
        setColor(cr, darker(pip, 1 - shade));
        cairo_fill(cr);
        pathCircle(cr, p[0] - r * 0.3, p[1] - r * 0.3, r * 0.3);
        setColor(cr, white, 0.35 * shade);
        cairo_fill(cr);
    }
}

// One face of the die in face coordinates [-1, 1], lit by shade 0 ... 1.
void drawDieFace(cairo_t* cr, int value, double shade) {
    pathRoundedRect(cr, -1, -1, 2, 2, 0.35);
    setColor(cr, darker(hex(0xff7bb5), 1 - shade));
    cairo_fill(cr);
    pathRoundedRect(cr, -0.86, -0.86, 1.72, 1.72, 0.3);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, -1, 0, 1);
    Rgb top = darker(white, 1 - shade), bottom = darker(hex(0xffe6f2), 1 - shade);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    drawPips(cr, value, shade);
}

P dieFace(const Entry& e) {
    // The small die button shows the face of the last roll; its number is that face's end frame. It is
    // drawn as a cube seen from above and to the right, so that even face 1 reads as a die: the rolled
    // face in front, two more faces with their pips on top and at the side.
    int value = (e.a - 1) / 24 + 1;
    int top = 1;
    while (top == value || top == 7 - value)
        ++top;
    int side = 1;
    while (side == value || side == 7 - value || side == top || side == 7 - top)
        ++side;
    auto c = canvas(280, 280);
    cairo_t* cr = c->cr();
    cairo_translate(cr, 140, 140);
    cairo_scale(cr, 122, 122);
    auto face = [cr](double xx, double yx, double xy, double yy, double x0, double y0, int pips,
                     double shade) {
        cairo_save(cr);
        cairo_matrix_t m;
        cairo_matrix_init(&m, xx, yx, xy, yy, x0, y0);
        cairo_transform(cr, &m);
        drawDieFace(cr, pips, shade);
        cairo_restore(cr);
    };
    face(0.8, 0, -0.26, 0.26, 0.04, -0.8, top, 0.95); // the top, going back to the upper right
    face(0.26, -0.26, 0, 0.8, 0.84, 0.0, side, 0.78); // the right side, in shade
    face(0.8, 0, 0, 0.8, -0.22, 0.26, value, 1.0);    // the front: the face rolled
    return c;
}

struct Vec3 {
    double x, y, z;
};
Vec3 rotY(Vec3 v, double a) {
    return {v.x * std::cos(a) + v.z * std::sin(a), v.y, -v.x * std::sin(a) + v.z * std::cos(a)};
}
Vec3 rotX(Vec3 v, double a) {
    return {v.x, v.y * std::cos(a) - v.z * std::sin(a), v.y * std::sin(a) + v.z * std::cos(a)};
}

P dieFrame(const Entry& e) {
    // The turning die: frame 24 (d - 1) + 1 rests on face d; the frames between turn the cube a quarter
    // turn to the left so that the next face comes to the front, with a little hop and tilt.
    int f = e.a;
    int from = (f - 1) / 24 + 1; // 1 ... 6
    double t = ((f - 1) % 24) / 24.0;
    int to = from % 6 + 1;
    double ease = 0.5 - 0.5 * std::cos(kPi * t);
    double spin = -kPi / 2 * ease;
    double tilt = std::sin(kPi * t) * 0.45;
    // Faces that are seen during a turn, opposite faces adding up to 7 where the sequence allows it.
    int back = 7 - from, left = 7 - to;
    int top = 0;
    for (int v = 1; v <= 6 && !top; ++v)
        if (v != from && v != to && v != back && v != left)
            top = v;
    if (!top)
        top = from == 1 ? 2 : 1;
    if (left == from)
        left = top;
    int bottom = 7 - top;
    struct Face {
        Vec3 n, u, v;
        int value;
    };
    const Face faces[] = {
        {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}, from},    {{1, 0, 0}, {0, 0, -1}, {0, -1, 0}, to},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, top},      {{-1, 0, 0}, {0, 0, 1}, {0, -1, 0}, left},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}, bottom}, {{0, 0, -1}, {-1, 0, 0}, {0, -1, 0}, back},
    };
    auto place = [&](Vec3 p) {
        p = rotY(p, spin);
        p = rotX(p, tilt);
        p = rotY(p, 0.16); // resting pose: a slight turn and tilt so the die looks solid
        p = rotX(p, 0.2);
        return p;
    };
    auto c = canvas(320, 320);
    cairo_t* cr = c->cr();
    double hop = std::sin(kPi * t) * 16;
    groundShadow(cr, 160, 292, 110 - hop * 2, 16, 0.3);
    const double S = 86, cx = 160, cy = 150 - hop;
    const Vec3 light = {-0.35, 0.55, 0.76};
    for (const auto& face : faces) {
        Vec3 n = place(face.n);
        if (n.z <= 0.02)
            continue;
        Vec3 centre = n, u = place(face.u), v = place(face.v);
        double shade = 0.6 + 0.4 * std::max(0.0, n.x * light.x + n.y * light.y + n.z * light.z);
        cairo_matrix_t m;
        cairo_matrix_init(&m, u.x * S, -u.y * S, v.x * S, -v.y * S, cx + centre.x * S, cy - centre.y * S);
        cairo_save(cr);
        cairo_transform(cr, &m);
        drawDieFace(cr, face.value, shade);
        cairo_restore(cr);
    }
    return c;
}

P tileNumber(const Entry& e) {
    auto c = canvas(46, 46);
    cairo_t* cr = c->cr();
    Rgb ring = isStation(e.a) ? hex(0xff9f1c) : tileColour(e.a);
    pathCircle(cr, 23, 23, 21.5);
    candyFill(cr, ring, 2);
    pathCircle(cr, 23, 23, 16.5);
    flatFill(cr, white);
    std::string n = std::to_string(e.a);
    double size = n.size() == 3 ? 15 : n.size() == 2 ? 19 : 21;
    centredText(cr, n, 23, 23.5, size, hex(0x3a1740), white, 0);
    return c;
}

P token(const Entry& e) {
    if (e.a == 1) { // the heroine: a girl with pink pigtails
        auto c = canvas(66, 100);
        cairo_t* cr = c->cr();
        groundShadow(cr, 33, 92, 26, 7);
        cairo_new_path(cr);
        cairo_move_to(cr, 14, 88);
        cairo_line_to(cr, 33, 44);
        cairo_line_to(cr, 52, 88);
        cairo_close_path(cr);
        candyFill(cr, pink, 3); // dress
        pathCircle(cr, 12, 30, 9);
        candyFill(cr, hex(0xd2467d), 2);
        pathCircle(cr, 54, 30, 9);
        candyFill(cr, hex(0xd2467d), 2);
        pathCircle(cr, 33, 32, 19);
        candyFill(cr, hex(0xffd7b8), 3); // face
        cairo_new_path(cr);
        cairo_arc(cr, 33, 30, 20, kPi, 2 * kPi);
        candyFill(cr, hex(0xd2467d), 3); // hair
        pathCircle(cr, 26, 34, 2.6);
        flatFill(cr, ink);
        pathCircle(cr, 40, 34, 2.6);
        flatFill(cr, ink);
        cairo_new_path(cr);
        cairo_arc(cr, 33, 39, 6, 0.2 * kPi, 0.8 * kPi);
        outline(cr, rose, 2);
        return c;
    }
    auto c = canvas(66, 90); // the cat: a grey-lilac cat sitting
    cairo_t* cr = c->cr();
    Rgb fur = hex(0xa98bd1);
    groundShadow(cr, 33, 83, 26, 7);
    cairo_new_path(cr);
    cairo_move_to(cr, 52, 78);
    cairo_curve_to(cr, 70, 70, 66, 40, 58, 36);
    outline(cr, darker(fur, 0.3), 7);
    pathEllipse(cr, 33, 64, 20, 20);
    candyFill(cr, fur, 3);
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, 33 + side * 8, 20);
        cairo_line_to(cr, 33 + side * 18, 4);
        cairo_line_to(cr, 33 + side * 20, 26);
        cairo_close_path(cr);
        candyFill(cr, fur, 3);
    }
    pathEllipse(cr, 33, 30, 19, 16);
    candyFill(cr, fur, 3);
    pathEllipse(cr, 26, 28, 3, 4);
    flatFill(cr, hex(0x2d7a3e));
    pathEllipse(cr, 40, 28, 3, 4);
    flatFill(cr, hex(0x2d7a3e));
    pathPolygon(cr, 33, 35, 3, 3, 90);
    flatFill(cr, pink);
    return c;
}

P rays(const Entry&) {
    auto c = canvas(720, 720);
    cairo_t* cr = c->cr();
    for (int i = 0; i < 16; ++i) {
        double a0 = i * 2 * kPi / 16, a1 = a0 + kPi / 16;
        cairo_new_path(cr);
        cairo_move_to(cr, 360, 360);
        cairo_arc(cr, 360, 360, 355, a0, a1);
        cairo_close_path(cr);
        cairo_pattern_t* g = cairo_pattern_create_radial(360, 360, 40, 360, 360, 355);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.5, 0.85);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.8, 0.3, 0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    return c;
}

} // namespace

void addBoardPictures(PictureBook& b) {
    b["board_bg"] = {1, boardBackground};
    b["board_path"] = {2, boardPath};
    b["board_candy"] = {1, boardCandy};
    b["board_object"] = {1, boardObject};
    b["die_plate"] = {1, diePlate};
    b["die_face"] = {2, dieFace};
    b["die_frame"] = {1, dieFrame};
    b["tile_number"] = {1, tileNumber};
    b["token"] = {1, token};
    b["rays"] = {1, rays};
}

} // namespace lv::assets
