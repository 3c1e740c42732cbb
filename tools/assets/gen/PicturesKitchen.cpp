// Pictures of the candy kitchen: tools and ingredients, the stove, the candy to colour
// and the face parts to put on it.
#include "tools/assets/gen/Recipes.h"

#include <cmath>

namespace lv::assets {

// The tray, the moulds and the fridge (PicturesKitchenCooling.cpp).
void addKitchenCoolingPictures(PictureBook& book);

namespace {

using namespace palette;

// The mixture colours of the six flavours (grape, lime, apple, banana, watermelon, strawberry); the
// paint colours of the colouring step are the same six.
Rgb flavourColour(int n) {
    // The index is n - 1 with 6 added before the remainder, so 1 to 6 map to entries 0 to 5 and a
    // value just outside wraps: 0 gives 5 % 6 = 5, the last entry, and 7 gives 12 % 6 = 0, the
    // first. The + 6 keeps the index from going negative for n down to -5.
    const unsigned table[] = {0x43225d, 0x98ce56, 0xce643b, 0xfbf768, 0xd9574c, 0xce643b};
    return hex(table[(n - 1 + 6) % 6]);
}

// Lays a vertical shade of the wall colour and then a pale 64-pixel tile pattern over it. The rows
// start kScreenBand above the 1024-high screen and end as far below it, so the pattern also
// reaches the bands.
void kitchenWall(cairo_t* cr, Rgb wall) {
    drawSky(cr, 768, 1024, lighter(wall, 0.3), wall);
    for (int y = -kScreenBand; y < 1024 + kScreenBand; y += 64)
        for (int x = (y / 64) % 2 * 32; x < 768; x += 64) {
            // A 56-pixel tile set 4 in from the corner of its 64-pixel cell leaves a gap of 8 to
            // the next tile.
            pathRoundedRect(cr, x + 4, y + 4, 56, 56, 10);
            flatFill(cr, white, 0.18);
        }
}

// The number e.a picks the kitchen: 1 and 2 have their own walls and anything else gets the blue
// one. The counter changes colour for 2 alone, and 3 is the one without a window.
P kitchenBackground(const Entry& e) {
    auto c = fullScreenCanvas();
    cairo_t* cr = c->cr();
    kitchenWall(cr, e.a == 1 ? hex(0xffd6e8) : e.a == 2 ? hex(0xffe3c2) : hex(0xd5ecff));
    // Counter top.
    pathRoundedRect(cr, -20, 600, 808, 600, 30);
    candyFill(cr, e.a == 2 ? hex(0xb9b3c9) : hex(0xf2b880), 0);
    // The edge strip starts 10 above the counter top and is painted after it, so it covers the
    // counter's upper border. Both run from x = -20 to 788, past the sides of the 768-wide screen,
    // which keeps their rounded corners out of sight there.
    pathRoundedRect(cr, -20, 590, 808, 34, 14);
    candyFill(cr, e.a == 2 ? hex(0x8f88a8) : hex(0xd98a4f), 3);
    // A window with a lollipop outside.
    if (e.a != 3) {
        // The frame goes down first and the pane on top, inset by 16 on all sides (500 + 16 = 516,
        // 210 - 32 = 178). The lollipop is placed at y = 254, the pane's bottom edge (106 + 148).
        pathRoundedRect(cr, 500, 90, 210, 180, 24);
        candyFill(cr, white, 8);
        pathRoundedRect(cr, 516, 106, 178, 148, 16);
        candyFill(cr, hex(0x9ad9ff), 0);
        drawCloud(cr, 580, 150, 80, 40);
        drawLollipopTree(cr, 650, 254, 110, pink, white);
    }
    return c;
}

// Draws the jug in units of a 200-unit square whose origin is its middle, then fits it to a square
// picture of the given size. The steps run body, water, spout, handle, shine, so the lines lie
// over the water.
P jugPicture(double tiltDeg, int size) {
    auto c = canvas(size, size);
    cairo_t* cr = c->cr();
    double k = size / 200.0;
    // Cairo applies the last transform first: the drawing is scaled, turned about its own middle
    // and then moved to the middle of the picture. With the translation last the jug would swing
    // round the picture's corner instead.
    cairo_translate(cr, size / 2.0, size / 2.0);
    cairo_rotate(cr, tiltDeg * kPi / 180);
    cairo_scale(cr, k, k);
    cairo_new_path(cr);
    cairo_move_to(cr, -55, -70);
    cairo_line_to(cr, 50, -70);
    cairo_line_to(cr, 62, 75);
    cairo_curve_to(cr, 40, 88, -40, 88, -62, 75);
    cairo_close_path(cr);
    // The body outline has to survive this fill, because cairo_clip below takes the current path
    // as the region that holds the water.
    candyFill(cr, hex(0xd8f1ff), 5, true); // glass
    cairo_save(cr);
    cairo_clip(cr);
    // The clip is kept in device space, so it stays the tilted jug while the coordinates return to
    // plain pixels. That is why the water line below is multiplied by k by hand.
    cairo_identity_matrix(cr); // the water stays level however the jug tilts
    // The surface sinks as the jug tilts, as if water had run out. At size 220, k is 1.1: upright
    // it lies at 110 - 11 = 99, and at 14 degrees at 99 + 14 * 0.6 * 1.1 = 108.24. The rectangle
    // may be larger than the jug since the clip trims it.
    cairo_rectangle(cr, 0, size / 2.0 - 10 * k + std::abs(tiltDeg) * 0.6 * k, size, size);
    flatFill(cr, hex(0x5ab8f5), 0.8);
    cairo_restore(cr);
    // The restore above has dropped the clip and brought back the jug's tilted units, so the spout
    // and the handle turn with the body and may reach outside it.
    cairo_new_path(cr);
    cairo_move_to(cr, -55, -70);
    cairo_line_to(cr, -80, -86);
    cairo_line_to(cr, -50, -58);
    outline(cr, hex(0x6aa5c9), 6);
    cairo_new_path(cr);
    cairo_arc(cr, 66, 0, 34, -kPi / 2, kPi / 2);
    outline(cr, hex(0x6aa5c9), 12);
    shine(cr, -30, -30, 10, 30, 0.6);
    return c;
}

P jugIcon(const Entry&) {
    return jugPicture(0, 130);
}
// Step 1 is upright and each further step tilts by 14 degrees, so step 3 gives -28. Negative
// angles turn anticlockwise in cairo's y-down space, which lowers the spout on the left.
P jug(const Entry& e) {
    return jugPicture(-(e.a - 1) * 14.0, 220);
}

// Drawn in units 220 high and scaled by height. The width is 0.55 of the height, cut to a whole
// pixel: 121 at size 220 and 71 at size 130.
P syrupBottle(double size) {
    auto c = canvas(static_cast<int>(size * 0.55), static_cast<int>(size));
    cairo_t* cr = c->cr();
    double k = size / 220.0;
    cairo_scale(cr, k, k);
    pathRoundedRect(cr, 10, 70, 100, 145, 26);
    candyFill(cr, hex(0xf0a020), 5);
    // The neck reaches down to y = 78, past the top of the body at 70, so no gap shows between
    // them. The cap drawn next covers the neck's upper end in the same way.
    pathRoundedRect(cr, 40, 14, 40, 64, 10);
    candyFill(cr, hex(0xf0a020), 4);
    pathRoundedRect(cr, 36, 4, 48, 20, 6);
    candyFill(cr, red, 3);
    pathRoundedRect(cr, 24, 110, 72, 56, 12);
    candyFill(cr, cream, 3);
    drawWrappedCandy(cr, 60, 138, 12, pink);
    shine(cr, 30, 100, 8, 26, 0.5);
    return c;
}

P syrupIcon(const Entry&) {
    return syrupBottle(130);
}
P syrupMove(const Entry&) {
    return syrupBottle(220);
}

void spoonShape(cairo_t* cr) {
    // Bowl centred at (83, 85) of a 300 x 170 picture, handle to the upper right.
    cairo_new_path(cr);
    cairo_move_to(cr, 120, 70);
    cairo_line_to(cr, 290, 18);
    cairo_line_to(cr, 296, 36);
    cairo_line_to(cr, 126, 96);
    cairo_close_path(cr);
    candyFill(cr, hex(0xc9cfe0), 4);
    // The bowl is painted after the handle, whose near end lies within this ellipse, so the joint
    // is hidden.
    pathEllipse(cr, 83, 85, 60, 40);
    candyFill(cr, hex(0xdfe4f2), 5);
    pathEllipse(cr, 83, 85, 46, 28);
    flatFill(cr, hex(0xb5bdd4), 0.6);
}

P spoon(const Entry&) {
    auto c = canvas(300, 170);
    spoonShape(c->cr());
    shine(c->cr(), 70, 70, 16, 8, 0.6);
    return c;
}

// The sugar heap without the spoon. At 96 x 56 the picture is about the size of the hollow in
// spoonShape, which is 92 x 56.
P spoonSugar(const Entry&) {
    auto c = canvas(96, 56);
    cairo_t* cr = c->cr();
    pathCloud(cr, 48, 30, 88, 40);
    candyFill(cr, white, 2);
    drawSprinkles(cr, 14, 10, 70, 30, 10, 2, 2);
    return c;
}

P spoonIcon(const Entry&) {
    auto c = canvas(130, 130);
    cairo_t* cr = c->cr();
    cairo_translate(cr, 10, 22);
    // The two scales differ so that the long spoon fits a square icon: 300 * 0.4 = 120 wide and
    // 170 * 0.55 = 93.5 high. The bowl becomes almost round, with radii of 24 and 22.
    cairo_scale(cr, 0.4, 0.55);
    spoonShape(cr);
    // Back to plain pixels, so the heap is not squeezed by the spoon's scale. The bowl's centre
    // has landed at (10 + 83 * 0.4, 22 + 85 * 0.55), about (43, 69), and the sugar sits slightly
    // above it.
    cairo_identity_matrix(cr);
    pathCloud(cr, 43, 64, 50, 26);
    candyFill(cr, white, 2);
    return c;
}

P flavourButton(const Entry&) {
    auto c = canvas(130, 130);
    cairo_t* cr = c->cr();
    pathCircle(cr, 65, 65, 60);
    candyFill(cr, orange, 5);
    drawWrappedCandy(cr, 40, 56, 12, purple);
    pathCircle(cr, 86, 52, 15);
    candyFill(cr, red, 2);
    pathCircle(cr, 62, 84, 15);
    candyFill(cr, yellow, 2);
    centredText(cr, "?", 92, 90, 34, white, darker(orange, 0.5), 3);
    return c;
}

// Draws fruit n round (cx, cy), with all offsets and radii given as fractions of r; line widths
// stay fixed at any size. Numbers outside 1 to 5 fall through to the strawberry, so only 1 to 6
// are sure to agree with the colours of flavourColour.
void drawFruit(cairo_t* cr, int n, double cx, double cy, double r) {
    switch (n) {
    case 1: // grapes
        for (int i = 0; i < 6; ++i) {
            // Rows of three, two and one grape. Neighbours in a row are 0.5 r apart but 0.64 r
            // wide, so they overlap into a bunch.
            const double p[][2] = {{-0.5, -0.5}, {0, -0.55}, {0.5, -0.5}, {-0.25, 0}, {0.25, 0}, {0, 0.5}};
            pathCircle(cr, cx + p[i][0] * r, cy + p[i][1] * r, r * 0.32);
            candyFill(cr, hex(0x7b3fb0), 2);
        }
        break;
    case 2: // lime
        pathCircle(cr, cx, cy, r * 0.8);
        candyFill(cr, hex(0x7cc63a), 3);
        pathCircle(cr, cx, cy, r * 0.6);
        flatFill(cr, hex(0xd9f5a0));
        for (int i = 0; i < 6; ++i) {
            cairo_new_path(cr);
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx + r * 0.6 * std::cos(i * kPi / 3), cy + r * 0.6 * std::sin(i * kPi / 3));
            outline(cr, hex(0x9fd65a), 2);
        }
        break;
    case 3: // apple
        pathCircle(cr, cx, cy + r * 0.05, r * 0.8);
        candyFill(cr, hex(0xe8452c), 3);
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy - r * 0.7);
        cairo_line_to(cr, cx + r * 0.1, cy - r);
        outline(cr, brown, 3);
        break;
    case 4: // banana
        cairo_new_path(cr);
        // A crescent between two arcs. The lower one bottoms out at cy + 0.5 r and the upper one,
        // walked backwards so that the outline closes in one loop, at cy + 0.1 r, which makes the
        // middle 0.4 r thick.
        cairo_arc(cr, cx, cy - r * 0.6, r * 1.1, 0.25 * kPi, 0.75 * kPi);
        cairo_arc_negative(cr, cx, cy - r * 0.9, r * 1.0, 0.72 * kPi, 0.28 * kPi);
        cairo_close_path(cr);
        candyFill(cr, hex(0xffd633), 3);
        break;
    case 5: // watermelon slice
        cairo_new_path(cr);
        // With y pointing down, the arc from 0 to pi is the lower half of a circle, so the slice
        // has its flat side on top. The flesh below uses the same centre at 0.8 r and leaves a
        // rind of 0.2 r.
        cairo_arc(cr, cx, cy - r * 0.3, r, 0, kPi);
        cairo_close_path(cr);
        candyFill(cr, hex(0x3fae4a), 3);
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy - r * 0.3, r * 0.8, 0, kPi);
        cairo_close_path(cr);
        flatFill(cr, hex(0xf04a5a));
        for (int i = 0; i < 4; ++i) {
            pathEllipse(cr, cx - r * 0.45 + i * r * 0.3, cy + r * 0.05, r * 0.05, r * 0.09);
            flatFill(cr, ink);
        }
        break;
    default: // strawberry
        pathHeart(cr, cx, cy + r * 0.1, r * 1.7);
        candyFill(cr, hex(0xf0304a), 3);
        for (int i = 0; i < 6; ++i) {
            // Two rows of three seeds: i % 3 - 1 gives the column (-1, 0, 1) and the integer
            // division i / 3 the row (0, 1).
            pathEllipse(cr, cx + (i % 3 - 1) * r * 0.35, cy - r * 0.1 + (i / 3) * r * 0.35, r * 0.05,
                        r * 0.08);
            flatFill(cr, yellow);
        }
        pathStar(cr, cx, cy - r * 0.55, r * 0.35, r * 0.15, 5);
        candyFill(cr, green, 2);
        break;
    }
}

P flavourCup(const Entry& e) {
    auto c = canvas(120, 120);
    cairo_t* cr = c->cr();
    cairo_new_path(cr);
    cairo_move_to(cr, 20, 30);
    cairo_line_to(cr, 100, 30);
    cairo_line_to(cr, 90, 110);
    cairo_line_to(cr, 30, 110);
    cairo_close_path(cr);
    // As in jugPicture, the fill must keep the cup's outline for the clip that follows.
    candyFill(cr, hex(0xeaf6ff), 4, true);
    cairo_save(cr);
    cairo_clip(cr);
    // The drink is a plain rectangle from y = 58 down; the clip gives it the cup's slanted sides.
    cairo_rectangle(cr, 0, 58, 120, 60);
    flatFill(cr, flavourColour(e.a), 0.9);
    cairo_restore(cr);
    // The current path is not part of what cairo_restore brings back, so the fruit starts from an
    // explicitly empty one. It is drawn outside the clip and over the drink.
    cairo_new_path(cr);
    drawFruit(cr, e.a, 60, 44, 24);
    return c;
}

P flavourCard(const Entry&) {
    auto c = canvas(660, 800);
    cairo_t* cr = c->cr();
    pathRoundedRect(cr, 6, 6, 648, 788, 50);
    candyFill(cr, hex(0xffb347), 8);
    // The cream panel starts at y = 130, leaving a band of the card's orange above it for the two
    // sweets, which mirror each other at 70 from either side.
    pathRoundedRect(cr, 26, 130, 608, 644, 36);
    candyFill(cr, cream, 3);
    drawWrappedCandy(cr, 70, 60, 20, pink, -20);
    drawWrappedCandy(cr, 590, 60, 20, sky, 20);
    return c;
}

P mixingPlate(const Entry&) {
    auto c = canvas(440, 300);
    cairo_t* cr = c->cr();
    groundShadow(cr, 220, 250, 200, 40, 0.3);
    pathEllipse(cr, 220, 145, 214, 140);
    candyFill(cr, hex(0x9fd8f5), 6);
    // The inner ellipse sits 7 higher than the outer one, so the rim is 35 deep at the front and
    // 21 at the back, and the plate looks tilted towards the viewer.
    pathEllipse(cr, 220, 138, 180, 112);
    candyFill(cr, hex(0xe9f7ff), 3);
    return c;
}

// Stove ------------------------------------------------------------------------------------------

P stoveTop(const Entry&) {
    auto c = canvas(480, 360);
    cairo_t* cr = c->cr();
    pathRoundedRect(cr, 6, 40, 468, 300, 30);
    candyFill(cr, hex(0xe6e3f0), 6);
    for (auto [x, y] : {std::pair{161.0, 136.0}, std::pair{360.0, 136.0}, std::pair{161.0, 260.0},
                        std::pair{360.0, 260.0}}) {
        pathEllipse(cr, x, y, 70, 40);
        candyFill(cr, hex(0x4b4660), 4);
        pathEllipse(cr, x, y, 44, 24);
        outline(cr, hex(0x7a7590), 4);
    }
    return c;
}

P stoveFlame(const Entry&) {
    // The same size as stoveTop, so coordinates agree between the two pictures; the ring's x = 161
    // is that of the left burners.
    auto c = canvas(480, 360);
    cairo_t* cr = c->cr();
    // A ring of flames round the front burner, wide enough to lick out from under the pot.
    for (int i = 0; i < 16; ++i) {
        // Sixteen flames stand 22.5 degrees apart on a flattened circle with radii of 112 and 30.
        // Number 0 stands at (273, 178) and number 4, a quarter turn on, at (161, 208).
        double a = i * kPi / 8;
        double x = 161 + 112 * std::cos(a), y = 178 + 30 * std::sin(a);
        cairo_new_path(cr);
        cairo_move_to(cr, x - 11, y);
        cairo_curve_to(cr, x - 11, y - 24, x, y - 34, x, y - 46);
        cairo_curve_to(cr, x, y - 34, x + 11, y - 24, x + 11, y);
        cairo_close_path(cr);
        // The gradient is given in picture coordinates, so it has to be made anew for each flame's
        // y. It runs from yellow at the tip, 46 above the foot, to blue at the foot.
        cairo_pattern_t* g = cairo_pattern_create_linear(0, y - 46, 0, y);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.8, 0.2, 0.9);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.3, 0.5, 1, 0.9);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        // The context holds its own reference to the pattern, so ours can be dropped here; without
        // this a pattern would leak on each turn of the loop.
        cairo_pattern_destroy(g);
    }
    return c;
}

P stoveFront(const Entry&) {
    auto c = canvas(220, 280);
    cairo_t* cr = c->cr();
    pathRoundedRect(cr, 6, 6, 208, 268, 24);
    candyFill(cr, hex(0xd3cfe3), 5);
    pathRoundedRect(cr, 30, 60, 160, 150, 18);
    candyFill(cr, hex(0x4b4660), 4);
    pathRoundedRect(cr, 50, 30, 120, 12, 6);
    candyFill(cr, hex(0x8f88a8), 2);
    return c;
}

// The knob reads as the button the next tap is: while the stove is off it is the green "ON" button
// ("Tap on the ON button"), while it burns the red "OFF" button ("Tap on the Off button"). Its pointer
// tells the state: up when off, turned when on.
P stoveKnob(const Entry& e) {
    bool on = e.a == 1;
    auto c = canvas(110, 110);
    cairo_t* cr = c->cr();
    pathCircle(cr, 55, 55, 50);
    candyFill(cr, on ? hex(0xff6b6b) : hex(0x4cd06a), 5);
    pathCircle(cr, 55, 55, 36);
    candyFill(cr, white, 3);
    // The turn is confined to the pointer: it is drawn pointing up from the knob's centre and,
    // when on, rotated a quarter clockwise to point right. The restore leaves the label upright.
    cairo_save(cr);
    cairo_translate(cr, 55, 55);
    cairo_rotate(cr, on ? kPi / 2 : 0);
    pathRoundedRect(cr, -8, -34, 16, 40, 8);
    candyFill(cr, hex(0x4b4660), 2);
    cairo_restore(cr);
    centredText(cr, on ? "OFF" : "ON", 55, 90, 15, on ? hex(0xa02020) : hex(0x1f7a36), white, 2);
    return c;
}

// One layer of the pot per value of e.a, on pictures of equal size so that they can be stacked at
// one position: 2 is the back, 1 the front, and any other value the mixture between them.
P bowl(const Entry& e) {
    auto c = canvas(300, 200);
    cairo_t* cr = c->cr();
    Rgb pot = hex(0xff8fb8);
    if (e.a == 2) { // back of the pot, with its inside
        pathEllipse(cr, 150, 70, 120, 40);
        candyFill(cr, darker(pot, 0.25), 4);
        cairo_new_path(cr);
        cairo_move_to(cr, 30, 70);
        cairo_curve_to(cr, 30, 190, 270, 190, 270, 70);
        cairo_close_path(cr);
        candyFill(cr, pot, 5);
    } else if (e.a == 1) { // front rim and handles
        for (int side = -1; side <= 1; side += 2) {
            pathRoundedRect(cr, 150 + side * 135 - 22, 62, 44, 22, 10);
            candyFill(cr, hex(0x7d4a6e), 3);
        }
        cairo_new_path(cr);
        cairo_arc(cr, 150, 70, 120, 0.05 * kPi, 0.95 * kPi);
        outline(cr, darker(pot, 0.3), 6);
        shine(cr, 90, 120, 20, 34, 0.35);
    } else { // the mixture seen over the rim: near white, tinted with the flavour
        // The radii of 110 and 34 are smaller than the 120 and 40 of the opening in the back
        // layer, so a strip of the pot's inside stays visible round the mixture.
        pathEllipse(cr, 150, 72, 110, 34);
        flatFill(cr, hex(0xf2f2f2));
    }
    return c;
}

// The surface has the same radii, 110 and 34, as the mixture layer of bowl, but on a picture cut
// close around it.
P bowlLiquid(const Entry&) {
    auto c = canvas(230, 80);
    pathEllipse(c->cr(), 115, 40, 110, 34);
    flatFill(c->cr(), hex(0xf6f6f6));
    shine(c->cr(), 80, 30, 30, 8, 0.5);
    return c;
}

P bowlShadow(const Entry&) {
    auto c = canvas(280, 70);
    groundShadow(c->cr(), 140, 35, 138, 33, 0.45);
    return c;
}

P progress(const Entry& e) {
    if (e.a == 1) { // the frame of a timer bar
        auto c = canvas(70, 320);
        cairo_t* cr = c->cr();
        pathRoundedRect(cr, 4, 4, 62, 312, 28);
        candyFill(cr, white, 6);
        // This track is 42 x 292 with a corner radius of 20, exactly the shape of the fill picture
        // below. Laid at (14, 14) the fill covers it, so a change to one size needs the same
        // change to the other.
        pathRoundedRect(cr, 14, 14, 42, 292, 20);
        flatFill(cr, hex(0xe4e0ee));
        return c;
    }
    auto c = canvas(42, 292); // the fill: warm for the stove, icy for the fridge
    cairo_t* cr = c->cr();
    // The gradient runs upwards, so stop 0 is the bottom of the bar: the warm fill goes from
    // yellow below to red at the top, the icy one from pale to deep blue.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 292, 0, 0);
    if (e.a == 2) {
        cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.85, 0.2);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.95, 0.25, 0.2);
    } else {
        cairo_pattern_add_color_stop_rgb(g, 0, 0.7, 0.92, 1);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.2, 0.45, 0.95);
    }
    pathRoundedRect(cr, 0, 0, 42, 292, 20);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    return c;
}

// Colouring and decoration -----------------------------------------------------------------------

// The candy body of the colouring step: a big oval candy, 480 x 654, light inside (the paintable part)
// with a dark outline (the border that the brush does not cross).
void candyBodyPath(cairo_t* cr) {
    // Lays the path without painting it; the caller fills or strokes. Both candy layers of
    // candyPart share it, so the outline falls exactly on the body's edge. The margin of 14 round
    // the ellipse leaves room for the outer half of the 12-wide line.
    pathEllipse(cr, 240, 327, 226, 313);
}

P candyPart(const Entry& e) {
    // Part 1 is the stick, 2 the candy body, and any other number the outline that lies over the
    // paint.
    if (e.a == 1) { // the stick, standing on its bottom end
        auto c = canvas(44, 470);
        pathRoundedRect(c->cr(), 4, 4, 36, 462, 18);
        candyFill(c->cr(), cream, 4);
        return c;
    }
    auto c = canvas(480, 654);
    cairo_t* cr = c->cr();
    if (e.a == 2) {
        candyBodyPath(cr);
        // The light spot is moved up and left of the centre for a rounded look. The outer circle's
        // radius of 330 exceeds the body's longer radius of 313, so the shading spans the whole
        // oval.
        cairo_pattern_t* g = cairo_pattern_create_radial(200, 260, 30, 240, 327, 330);
        cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.86, 0.86, 0.88);
        cairo_set_source(cr, g);
        // The path must be kept for the stroke below; a plain cairo_fill would clear it and the
        // border would vanish.
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        setColor(cr, hex(0x3a1f3a));
        cairo_set_line_width(cr, 12);
        cairo_stroke(cr);
        return c;
    }
    // The outline drawn over the paint, with a glossy shine.
    candyBodyPath(cr);
    // Colour and width repeat those of the body's border, so the two lines coincide. The inside is
    // not filled here, which leaves the paint beneath in view.
    setColor(cr, hex(0x3a1f3a));
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    shine(cr, 150, 150, 60, 30, 0.45);
    shine(cr, 110, 230, 16, 16, 0.45);
    return c;
}

P sidePanel(const Entry&) {
    auto c = canvas(200, 900);
    cairo_t* cr = c->cr();
    pathRoundedRect(cr, 6, 6, 188, 888, 40);
    candyFill(cr, hex(0xb98ee6), 6);
    pathRoundedRect(cr, 22, 22, 156, 856, 30);
    candyFill(cr, hex(0xe4d3f7), 3);
    return c;
}

P paintPot(const Entry& e) {
    auto c = canvas(130, 130);
    cairo_t* cr = c->cr();
    // Taking the colour from flavourColour keeps the pot in step with the flavour cup of the same
    // number.
    Rgb col = flavourColour(e.a);
    pathRoundedRect(cr, 22, 44, 86, 76, 18);
    candyFill(cr, hex(0xeef2f8), 4);
    pathEllipse(cr, 65, 46, 44, 16);
    candyFill(cr, col, 3);
    cairo_new_path(cr);
    // A drip from the paint surface down the front to about y = 90. The path is left open because
    // a fill closes it by itself, along a line hidden in the paint.
    cairo_move_to(cr, 40, 50);
    cairo_curve_to(cr, 38, 70, 50, 74, 50, 86);
    cairo_curve_to(cr, 50, 92, 58, 92, 58, 86);
    cairo_curve_to(cr, 58, 72, 70, 70, 72, 52);
    flatFill(cr, col);
    // Each pot wears its own shape on its front, so that pots of colours that look alike (3 and 6 are
    // the same) still differ at a glance.
    const double x = 60, y = 96;
    cairo_new_path(cr);
    // The cases just lay a path; the fill after the switch paints whichever was chosen, in a
    // darker shade of the pot's colour. Numbers outside 1 to 5 get the hexagon.
    switch (e.a) {
    case 1:
        pathCircle(cr, x, y, 15);
        break;
    case 2:
        pathStar(cr, x, y, 18, 8, 5);
        break;
    case 3:
        pathHeart(cr, x, y, 30);
        break;
    case 4:
        pathPolygon(cr, x, y + 2, 18, 3);
        break;
    case 5:
        pathRoundedRect(cr, x - 14, y - 14, 28, 28, 4);
        break;
    default:
        pathPolygon(cr, x, y, 17, 6);
        break;
    }
    candyFill(cr, darker(col, 0.2), 2.5);
    pathCircle(cr, 95, 74, 12);
    candyFill(cr, col, 3);
    return c;
}

P arrow(const Entry& e) {
    bool up = e.a == 1;
    auto c = canvas(110, 70);
    cairo_t* cr = c->cr();
    pathRoundedRect(cr, 4, 4, 102, 62, 26);
    candyFill(cr, orange, 4);
    cairo_new_path(cr);
    // The two triangles mirror each other about the picture's middle line, y = 35: the tip at 16
    // becomes 54 and the base at 50 becomes 20.
    if (up) {
        cairo_move_to(cr, 55, 16);
        cairo_line_to(cr, 82, 50);
        cairo_line_to(cr, 28, 50);
    } else {
        cairo_move_to(cr, 55, 54);
        cairo_line_to(cr, 82, 20);
        cairo_line_to(cr, 28, 20);
    }
    cairo_close_path(cr);
    flatFill(cr, white);
    return c;
}

P brush(const Entry&) {
    // Only its size matters to the painter: scaled by 0.3 it covers a round stroke of about 35 points.
    auto c = canvas(120, 120);
    cairo_t* cr = c->cr();
    cairo_pattern_t* g = cairo_pattern_create_radial(60, 60, 0, 60, 60, 60);
    // Nearly solid out to 0.8 of the radius (48 of 60), then fading to nothing at the rim, so that
    // strokes get a soft edge.
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.8, 1, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    pathCircle(cr, 60, 60, 60);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    return c;
}

} // namespace

// The face parts of the decoration step (PicturesKitchenCandy.cpp).
void addKitchenFacePictures(PictureBook& book);

// Files each recipe under the name by which its picture is looked up. The functions are stored,
// not called, so nothing is drawn here. Names must stay unique across this list and the three
// helpers it calls, since a later assignment to a name replaces the earlier one.
void addKitchenPictures(PictureBook& b) {
    b["kitchen_bg"] = {1, kitchenBackground};
    b["jug_icon"] = {2, jugIcon};
    b["syrup_icon"] = {1, syrupIcon};
    b["spoon_icon"] = {1, spoonIcon};
    b["flavour_button"] = {1, flavourButton};
    b["flavour_cup"] = {1, flavourCup};
    b["flavour_card"] = {1, flavourCard};
    b["mixing_plate"] = {1, mixingPlate};
    addKitchenMixingPictures(b); // the mixing plate's contents
    b["jug"] = {2, jug};
    b["syrup_bottle"] = {1, syrupMove};
    b["spoon"] = {1, spoon};
    b["spoon_sugar"] = {1, spoonSugar};
    b["stove_top"] = {1, stoveTop};
    b["stove_flame"] = {2, stoveFlame};
    b["stove_front"] = {1, stoveFront};
    b["stove_knob"] = {2, stoveKnob};
    b["bowl"] = {1, bowl};
    b["bowl_liquid"] = {1, bowlLiquid};
    b["bowl_shadow"] = {1, bowlShadow};
    b["progress"] = {1, progress};
    addKitchenCoolingPictures(b);
    b["candy_part"] = {1, candyPart};
    b["side_panel"] = {1, sidePanel};
    b["paint_pot"] = {2, paintPot};
    b["arrow"] = {1, arrow};
    b["brush"] = {1, brush};
    addKitchenFacePictures(b);
}

} // namespace lv::assets
