// Pictures of the candy kitchen's tray, moulds and fridge: the tray with its sticks and candies, the
// ice that covers a candy left too long, the fridge and the three frames of its door.
#include "tools/assets/gen/Recipes.h"

namespace lv::assets {

namespace {

using namespace palette;

P tray(const Entry&) {
    auto c = canvas(546, 330);
    cairo_t* cr = c->cr();
    pathRoundedRect(cr, 6, 16, 534, 300, 40);
    candyFill(cr, hex(0xb8c4d9), 6);
    pathRoundedRect(cr, 26, 36, 494, 260, 30);
    candyFill(cr, hex(0xe2e8f3), 3);
    // A groove for each stick, so that the child sees where the sticks go, then the mould hollows
    // over their tops (places are y up from the bottom in the tray's own space).
    for (double x : {156.0, 274.0, 388.0}) {
        pathRoundedRect(cr, x - 16, 330 - 238, 32, 166, 14);
        candyFill(cr, hex(0xcdd5e4), 2);
    }
    for (double x : {156.0, 274.0, 390.0}) {
        pathEllipse(cr, x, 330 - 217, 52, 56);
        candyFill(cr, hex(0xc9d2e3), 3);
    }
    return c;
}

P trayShadow(const Entry&) {
    auto c = canvas(580, 360);
    pathRoundedRect(c->cr(), 10, 20, 560, 330, 44);
    flatFill(c->cr(), hex(0x2b1b33), 0.3);
    return c;
}

P candyStick(const Entry&) {
    auto c = canvas(26, 160);
    pathRoundedRect(c->cr(), 3, 3, 20, 154, 10);
    candyFill(c->cr(), cream, 3);
    return c;
}

P mould(const Entry&) {
    // Near white, so that the flavour tint shows; a round candy with a shine.
    auto c = canvas(110, 120);
    cairo_t* cr = c->cr();
    pathEllipse(cr, 55, 60, 50, 55);
    candyFill(cr, hex(0xf3f3f3), 4);
    shine(cr, 38, 36, 14, 9, 0.6);
    return c;
}

P trayIce(const Entry&) {
    auto c = canvas(546, 330);
    cairo_t* cr = c->cr();
    pathRoundedRect(cr, 6, 16, 534, 300, 40);
    flatFill(cr, hex(0xdff4ff), 0.55);
    Scatter s(8);
    for (int i = 0; i < 24; ++i) {
        pathStar(cr, s.between(30, 516), s.between(40, 300), 12, 3, 6);
        flatFill(cr, white, 0.9);
    }
    return c;
}

P fridge(const Entry& e) {
    auto c = canvas(600, 700);
    cairo_t* cr = c->cr();
    pathRoundedRect(cr, 6, 6, 588, 688, 40);
    candyFill(cr, hex(0x9fd8f5), 8);
    pathRoundedRect(cr, 40, 80, 520, 560, 24);
    candyFill(cr, hex(0x2d5f8a), 4);
    for (double y : {260.0, 460.0}) {
        cairo_rectangle(cr, 40, y, 520, 8);
        flatFill(cr, hex(0x6aa5c9));
    }
    Scatter s(4);
    for (int i = 0; i < 10; ++i) {
        pathStar(cr, s.between(70, 530), s.between(100, 620), 10, 3, 6);
        flatFill(cr, white, 0.5);
    }
    // Above the top of the shut door.
    centredText(cr, pictureWord(e, "COOL"), 300, 29, 28, white, hex(0x2d5f8a), 3);
    return c;
}

P fridgeDoor(const Entry& e) {
    // The hinge is the picture's centre (the fridge's right edge); frame 1 is shut over the fridge,
    // frames 2 and 3 swing open towards the viewer.
    auto c = canvas(1040, 640);
    cairo_t* cr = c->cr();
    double hinge = 520;
    double width = e.a == 1 ? 540 : e.a == 2 ? 260 : 60;
    double skew = e.a == 1 ? 0 : e.a == 2 ? 30 : 50;
    double left = e.a == 3 ? hinge : hinge - width;
    double right = e.a == 3 ? hinge + width : hinge;
    cairo_new_path(cr);
    cairo_move_to(cr, left, 40 - (e.a == 3 ? 0 : skew));
    cairo_line_to(cr, right, 40 - (e.a == 3 ? skew : 0));
    cairo_line_to(cr, right, 600 + (e.a == 3 ? skew : 0));
    cairo_line_to(cr, left, 600 + (e.a == 3 ? 0 : skew));
    cairo_close_path(cr);
    candyFill(cr, hex(0xbfe6fb), 6);
    if (e.a == 1) {
        pathRoundedRect(cr, left + 40, 90, width - 80, 460, 30);
        flatFill(cr, white, 0.35);
        pathRoundedRect(cr, left + 30, 250, 22, 140, 10);
        candyFill(cr, hex(0x6aa5c9), 3);
        drawWrappedCandy(cr, left + width / 2, 320, 34, pink, -15);
    }
    return c;
}

// The mark of the cooling bar's good window (40 … 60 % of its 292-point fill, so 58 points high): a
// green frame with a star on either side, drawn over the bar so that its fill shows through.
P goodWindow(const Entry&) {
    auto c = canvas(84, 70);
    cairo_t* cr = c->cr();
    pathRoundedRect(cr, 14, 6, 56, 58, 10);
    flatFill(cr, hex(0x4cd06a), 0.25);
    pathRoundedRect(cr, 14, 6, 56, 58, 10);
    cairo_set_line_width(cr, 5);
    cairo_set_source_rgb(cr, 0.12, 0.55, 0.25);
    cairo_stroke(cr);
    for (double x : {8.0, 76.0}) {
        pathStar(cr, x, 35, 8, 3.5, 5);
        candyFill(cr, hex(0xffd23f), 1.5);
    }
    return c;
}

} // namespace

void addKitchenCoolingPictures(PictureBook& b) {
    b["tray"] = {2, tray};
    b["tray_shadow"] = {1, trayShadow};
    b["candy_stick"] = {1, candyStick};
    b["mould"] = {1, mould};
    b["tray_ice"] = {1, trayIce};
    b["fridge"] = {2, fridge};
    b["fridge_door"] = {1, fridgeDoor};
    b["good_window"] = {1, goodWindow};
}

} // namespace lv::assets
