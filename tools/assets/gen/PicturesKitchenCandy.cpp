// Pictures of the candy kitchen's decoration step: the forty face parts (hair, mouths, noses, eyes) on
// the 480 x 654 candy picture, the same parts small for the item panel, and the four category buttons.
#include "tools/assets/gen/Recipes.h"

#include <cmath>
#include <cstdlib>

namespace lv::assets {

namespace {

using namespace palette;

// Face parts: kind 1 hair, 2 mouth, 3 nose, 4 eyes; ten of each, on the 480 x 654 candy picture.
Rgb partColour(int k) {
    // k counts from 1: k = 1 takes the first colour, k = 10 the last, and 11 would start the ring
    // again. k = 0 would give index -1, as % keeps the sign in C++.
    const Rgb ring[] = {hex(0xd2467d), hex(0xffb000), hex(0x5a3a22), hex(0x2f7fe0), hex(0x2fb84a),
                        hex(0x8e3fd0), hex(0xff6f3c), hex(0x111111), hex(0xff5fa2), hex(0x0aa5a5)};
    return ring[(k - 1) % 10];
}

// Five shapes serve ten parts: k and k + 5 share a shape and differ in colour, so 2 and 7 are both
// spikes. Coordinates are those of the whole candy picture; callers that want it smaller change
// the cairo matrix first.
void drawHair(cairo_t* cr, int k) {
    Rgb col = partColour(k);
    int style = (k - 1) % 5;
    switch (style) {
    case 0: // curls
        // The circles stand 50 apart but are 84 wide, so each covers part of the one before. The
        // middle one is highest, at y = 70, and the outer ones sit at 112.
        for (int i = 0; i < 7; ++i) {
            pathCircle(cr, 90 + i * 50, 70 + std::abs(3 - i) * 14, 42);
            candyFill(cr, col, 4);
        }
        break;
    case 1: // spikes
        cairo_new_path(cr);
        cairo_move_to(cr, 60, 170);
        for (int i = 0; i < 7; ++i) {
            cairo_line_to(cr, 80 + i * 53, 10 + std::abs(3 - i) * 18);
            cairo_line_to(cr, 105 + i * 53, 100);
        }
        cairo_line_to(cr, 420, 170);
        // Returns to the starting point with a curve, so the lower edge arches over the forehead.
        cairo_curve_to(cr, 360, 90, 120, 90, 60, 170);
        candyFill(cr, col, 4);
        break;
    case 2: // a fringe with a bow
        cairo_new_path(cr);
        cairo_move_to(cr, 40, 210);
        cairo_curve_to(cr, 40, 20, 440, 20, 440, 210);
        cairo_curve_to(cr, 340, 120, 140, 120, 40, 210);
        candyFill(cr, col, 4);
        cairo_new_path(cr);
        cairo_move_to(cr, 330, 60);
        cairo_line_to(cr, 290, 20);
        cairo_line_to(cr, 290, 100);
        cairo_close_path(cr);
        // A second sub-path, so that both halves of the bow are painted by the one fill below.
        cairo_move_to(cr, 330, 60);
        cairo_line_to(cr, 370, 20);
        cairo_line_to(cr, 370, 100);
        cairo_close_path(cr);
        candyFill(cr, pink, 3);
        break;
    case 3: // pigtails
        for (int side = -1; side <= 1; side += 2) {
            pathEllipse(cr, 240 + side * 180, 170, 44, 64);
            candyFill(cr, col, 4);
        }
        // The cap comes after the pigtails because it has to cover their inner edges.
        cairo_new_path(cr);
        cairo_move_to(cr, 60, 190);
        cairo_curve_to(cr, 60, 30, 420, 30, 420, 190);
        cairo_curve_to(cr, 320, 110, 160, 110, 60, 190);
        candyFill(cr, col, 4);
        break;
    default: // a crown on a tuft
        cairo_new_path(cr);
        cairo_move_to(cr, 150, 120);
        cairo_line_to(cr, 150, 30);
        cairo_line_to(cr, 195, 80);
        cairo_line_to(cr, 240, 20);
        cairo_line_to(cr, 285, 80);
        cairo_line_to(cr, 330, 30);
        cairo_line_to(cr, 330, 120);
        cairo_close_path(cr);
        // The crown ignores the part colour: 5 is silver and 10 is gold. Only the stone in it is
        // painted with the colour from the ring.
        candyFill(cr, k > 5 ? hex(0xffd21a) : hex(0xc0c6d8), 4);
        pathCircle(cr, 240, 80, 12);
        candyFill(cr, col, 2);
        break;
    }
}

// Works in pairs like the hair: k and k + 5 share a style. The eye centres are at x = 160 and x =
// 320.
void drawEyes(cairo_t* cr, int k) {
    int style = (k - 1) % 5;
    Rgb iris = partColour(k);
    for (int side = -1; side <= 1; side += 2) {
        double x = 240 + side * 80, y = 307;
        switch (style) {
        case 0: // round eyes
            pathEllipse(cr, x, y, 42, 48);
            candyFill(cr, white, 4);
            // The offset is not multiplied by side, so both eyes look the same way instead of
            // squinting.
            pathCircle(cr, x + 6, y + 6, 22);
            flatFill(cr, iris);
            pathCircle(cr, x + 12, y, 7);
            flatFill(cr, white);
            break;
        case 1: // happy arcs
            cairo_new_path(cr);
            // With y growing downwards, 1.1 to 1.9 pi runs over the top of the circle, which gives
            // an arch; the centre is lowered by 15 to make up for it.
            cairo_arc(cr, x, y + 15, 30, kPi * 1.1, kPi * 1.9);
            outline(cr, ink, 10);
            break;
        case 2: // eyes with lashes
            pathEllipse(cr, x, y, 38, 30);
            candyFill(cr, white, 4);
            pathCircle(cr, x, y + 4, 18);
            flatFill(cr, iris);
            for (int i = -1; i <= 1; ++i) {
                cairo_new_path(cr);
                cairo_move_to(cr, x + i * 18, y - 28);
                cairo_line_to(cr, x + i * 26, y - 48);
                outline(cr, ink, 5);
            }
            break;
        case 3: // star eyes
            pathStar(cr, x, y, 40, 18, 5);
            candyFill(cr, k > 5 ? yellow : iris, 4);
            break;
        default: // sunglasses
            pathRoundedRect(cr, x - 48, y - 30, 96, 62, 24);
            candyFill(cr, k > 5 ? iris : hex(0x222222), 4);
            shine(cr, x - 18, y - 12, 16, 8, 0.5);
            break;
        }
    }
    // The bridge needs both lenses, so it waits until the loop is done. It runs from 160 + 48 =
    // 208 to 320 - 48 = 272, the inner edges of the lenses.
    if (style == 4) {
        cairo_new_path(cr);
        cairo_move_to(cr, 208, 300);
        cairo_line_to(cr, 272, 300);
        outline(cr, hex(0x222222), 8);
    }
}

void drawNose(cairo_t* cr, int k) {
    double x = 240, y = 397;
    // Warm colours only, so that a nose never looks like a pair of eyes beside it.
    const Rgb warm[] = {hex(0xff7a9c), hex(0xff9a3c), hex(0xe0344a), hex(0xffc21a), hex(0xc8643c)};
    Rgb col = warm[(k - 1) % 5];
    // A case normally leaves its last outline as the current path, and the shared fill and shine
    // after the switch finish it. A new case must do the same, and may change col on the way, or
    // paint everything itself and return.
    switch (k) {
    case 1:
        pathCircle(cr, x, y, 26);
        break;
    case 2:
        pathPolygon(cr, x, y + 4, 30, 3, -90);
        break;
    case 3:
        pathHeart(cr, x, y, 52);
        break;
    case 4:
        pathStar(cr, x, y, 30, 14, 5);
        break;
    case 5:
        pathEllipse(cr, x, y, 34, 20);
        break;
    case 6: // a big red clown's nose
        pathCircle(cr, x, y, 34);
        col = hex(0xe0202e);
        break;
    case 7: // a long carrot nose
        cairo_new_path(cr);
        cairo_move_to(cr, x - 14, y - 12);
        cairo_line_to(cr, x + 54, y + 4);
        cairo_line_to(cr, x - 14, y + 18);
        cairo_close_path(cr);
        break;
    case 8: // a cherry
        cairo_new_path(cr);
        // The stalk starts 14 above the centre, inside the cherry's radius of 24, and is drawn
        // first so that the fruit hides its end.
        cairo_move_to(cr, x, y - 14);
        cairo_curve_to(cr, x + 4, y - 40, x + 20, y - 52, x + 34, y - 56);
        outline(cr, hex(0x3f8f2a), 5);
        pathCircle(cr, x, y, 24);
        break;
    case 9: // a flower
        for (int i = 0; i < 5; ++i) {
            double a = i * 2 * kPi / 5;
            pathCircle(cr, x + 18 * std::cos(a), y + 18 * std::sin(a), 13);
            candyFill(cr, col, 3);
        }
        // The petals are already painted; this circle is left for the shared fill, which is why
        // col changes to the colour of the middle.
        pathCircle(cr, x, y, 11);
        col = hex(0xc8643c);
        break;
    default: // a pig's snout
        pathEllipse(cr, x, y, 38, 28);
        candyFill(cr, hex(0xff9fb8), 4);
        for (int side = -1; side <= 1; side += 2) {
            pathEllipse(cr, x + side * 13, y, 7, 11);
            flatFill(cr, hex(0xc0506e));
        }
        // The snout is complete here; going on to the shared code would fill again and add a
        // shine.
        return;
    }
    candyFill(cr, col, 4);
    shine(cr, x - 8, y - 8, 8, 5, 0.6);
}

void drawMouth(cairo_t* cr, int k) {
    double x = 240, y = 497;
    // The first colour is for k = 3, 6 and 9, but 9 paints no lips, so it shows on 3 and 6.
    Rgb lips = k % 3 == 0 ? hex(0xd2467d) : hex(0xe0344a);
    switch (k) {
    case 1: // smile
    case 6: // a wide smile with dimples
        cairo_new_path(cr);
        // 0.2 to 0.8 pi is the lower part of the circle, so the arc smiles. For k = 6 its ends lie
        // about 73 either side of x, and the dimples sit just beyond them at 84.
        cairo_arc(cr, x, y - 40, k == 1 ? 70 : 90, 0.2 * kPi, 0.8 * kPi);
        outline(cr, lips, 14);
        if (k == 6)
            for (int side = -1; side <= 1; side += 2) {
                pathCircle(cr, x + side * 84, y + 2, 7);
                flatFill(cr, lips);
            }
        break;
    case 2: // big open laugh
        cairo_new_path(cr);
        cairo_move_to(cr, x - 70, y - 20);
        cairo_curve_to(cr, x - 60, y + 60, x + 60, y + 60, x + 70, y - 20);
        cairo_close_path(cr);
        candyFill(cr, hex(0x8a1f3a), 4);
        pathEllipse(cr, x, y + 18, 30, 14);
        flatFill(cr, pink);
        break;
    case 3: // tongue out
        cairo_new_path(cr);
        cairo_arc(cr, x, y - 30, 60, 0.15 * kPi, 0.85 * kPi);
        outline(cr, lips, 12);
        pathEllipse(cr, x + 10, y + 34, 20, 24);
        candyFill(cr, pink, 3);
        break;
    case 4: // round "oh", with lips a dark candy still shows
        pathEllipse(cr, x, y, 36, 42);
        candyFill(cr, lips, 4);
        // Painted over the lips, it leaves a ring of them 14 wide all round.
        pathEllipse(cr, x, y, 22, 28);
        flatFill(cr, hex(0x5a1026));
        break;
    case 7: // a kiss
        pathHeart(cr, x, y, 70);
        candyFill(cr, lips, 4);
        cairo_new_path(cr);
        cairo_move_to(cr, x - 26, y - 2);
        cairo_curve_to(cr, x - 10, y + 6, x + 10, y + 6, x + 26, y - 2);
        outline(cr, darker(lips, 0.4), 4);
        break;
    case 8: // a cat's mouth
        cairo_new_path(cr);
        cairo_arc(cr, x - 22, y - 8, 22, 0.05 * kPi, 0.95 * kPi);
        // Without a new sub-path, cairo_arc would join the end of the left arc to the start of the
        // right one with a line straight across the mouth.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + 22, y - 8, 22, 0.05 * kPi, 0.95 * kPi);
        outline(cr, ink, 10);
        break;
    case 9: // a smile with two little fangs
        cairo_new_path(cr);
        cairo_move_to(cr, x - 70, y - 16);
        cairo_curve_to(cr, x - 40, y + 40, x + 40, y + 40, x + 70, y - 16);
        cairo_close_path(cr);
        candyFill(cr, hex(0x8a1f3a), 4);
        for (int side = -1; side <= 1; side += 2) {
            cairo_new_path(cr);
            cairo_move_to(cr, x + side * 44, y - 6);
            cairo_line_to(cr, x + side * 30, y - 4);
            cairo_line_to(cr, x + side * 38, y + 16);
            cairo_close_path(cr);
            flatFill(cr, white);
        }
        break;
    case 10: // a wavy, silly mouth
        cairo_new_path(cr);
        cairo_move_to(cr, x - 80, y);
        // Four equal waves of 40 take the line from x - 80 to x + 80. The control points rise and
        // fall by the same 22, so neighbouring waves meet without a corner.
        for (int i = 0; i < 4; ++i)
            cairo_curve_to(cr, x - 80 + i * 40 + 12, y - 22, x - 80 + i * 40 + 28, y + 22, x - 40 + i * 40,
                           y);
        outline(cr, lips, 12);
        break;
    default: // toothy grin
        pathRoundedRect(cr, x - 66, y - 24, 132, 50, 24);
        candyFill(cr, white, 6);
        // Lines at -33, 0 and 33 cut the 132 wide grin into four equal teeth.
        for (int i = -1; i <= 1; ++i) {
            cairo_new_path(cr);
            cairo_move_to(cr, x + i * 33, y - 22);
            cairo_line_to(cr, x + i * 33, y + 24);
            outline(cr, hex(0xcccccc), 3);
        }
        break;
    }
}

// Nothing here checks the range: a kind other than 1, 2 or 3 draws eyes.
void drawFacePart(cairo_t* cr, int kind, int k) {
    switch (kind) {
    case 1:
        drawHair(cr, k);
        break;
    case 2:
        drawMouth(cr, k);
        break;
    case 3:
        drawNose(cr, k);
        break;
    default:
        drawEyes(cr, k);
        break;
    }
}

// e.a is the kind and e.b the part. Each part is drawn at its own place on a canvas of the full
// size, so hair, eyes, nose and mouth can be laid over each other without offsets.
P facePart(const Entry& e) {
    auto c = canvas(480, 654);
    drawFacePart(c->cr(), e.a, e.b);
    return c;
}

P faceThumb(const Entry& e) {
    // The part as it is offered in the item panel: cut from the candy picture around the part.
    auto c = canvas(120, 120);
    cairo_t* cr = c->cr();
    pathRoundedRect(cr, 3, 3, 114, 114, 24);
    candyFill(cr, white, 4);
    // Both tables are indexed by kind, so entry 0 is only a filler; a kind of 0 would divide by
    // zero below.
    const double centreY[] = {0, 120, 497, 397, 307};
    const double span[] = {0, 470, 200, 110, 260};
    // Fits the part's span into 104 of the card's 120 pixels: hair gets 104 / 470 = 0.22, a nose
    // 104 / 110 = 0.95.
    double k = 104 / span[e.a];
    cairo_save(cr);
    pathRoundedRect(cr, 6, 6, 108, 108, 22);
    // The clip is set before the matrix changes, so it is in card pixels. It keeps wide parts off
    // the border until the restore.
    cairo_clip(cr);
    // Cairo applies the last call first: a point is moved by the part's centre, then scaled, then
    // put in the middle of the card. A nose's (240, 397) lands on (60, 60).
    cairo_translate(cr, 60, 60);
    cairo_scale(cr, k, k);
    cairo_translate(cr, -240, -centreY[e.a]);
    drawFacePart(cr, e.a, e.b);
    cairo_restore(cr);
    return c;
}

// The button number is one more than the kind, so e.a = 2 draws hair. A value of 1 would give kind
// 0 and a scale of 0, which cairo cannot use.
P faceCategory(const Entry& e) {
    // Buttons 2 ... 5: hair, mouth, nose, eyes.
    int kind = e.a - 1;
    auto c = canvas(150, 150);
    cairo_t* cr = c->cr();
    const Rgb cols[] = {pink, pink, orange, sky, lime};
    pathCircle(cr, 75, 75, 70);
    candyFill(cr, cols[kind], 5);
    pathCircle(cr, 75, 75, 56);
    candyFill(cr, white, 2);
    // A little candy face with only this button's part on it, the part drawn large.
    const double centreY[] = {0, 200, 470, 390, 330};
    // The hole is 108 wide, so hair at 0.24 shows 450 units of the candy and a nose at 0.62 about
    // 174.
    const double k[] = {0, 0.24, 0.42, 0.62, 0.36};
    cairo_save(cr);
    pathCircle(cr, 75, 75, 54);
    cairo_clip(cr);
    cairo_translate(cr, 75, 75);
    cairo_scale(cr, k[kind], k[kind]);
    cairo_translate(cr, -240, -centreY[kind]);
    pathEllipse(cr, 240, 327, 226, 313); // the candy's body
    setColor(cr, hex(0xfde7ef));
    // Keeps the body's path for the stroke that follows. The stroke's width is scaled too: 10
    // becomes 2.4 pixels on the hair button and 6.2 on the nose button.
    cairo_fill_preserve(cr);
    setColor(cr, hex(0x3a1f3a));
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    drawFacePart(cr, kind, kind == 1 ? 2 : 1);
    cairo_restore(cr);
    return c;
}

} // namespace

// The entries count differently: face_category takes a from 2 to 5, while face_thumb and face_part
// take the kind, 1 to 4, in a and the part, 1 to 10, in b.
void addKitchenFacePictures(PictureBook& b) {
    b["face_category"] = {3, faceCategory};
    b["face_thumb"] = {2, faceThumb};
    b["face_part"] = {2, facePart};
}

} // namespace lv::assets
