// Pictures of the splash, the title screen, the buttons, the popups and the particles.
#include "tools/assets/gen/Recipes.h"

#include <algorithm>
#include <cmath>

namespace lv::assets {

namespace {

using namespace palette;

// Two passes: the first measures each letter, the second draws from cx minus half the sum, so that
// the word as a whole is centred on cx. The word is taken byte by byte, so it must be plain ASCII;
// both callers pass the fixed name, not a translation.
void candyWord(cairo_t* cr, const std::string& word, double cx, double cy, double size) {
    // Nine colours for the nine letters of "Lollyvale". A longer word starts again at pink, and
    // the 9 in the index below must follow any change in this list's length.
    const Rgb colours[] = {pink, orange, yellow, lime, sky, purple, rose, mint, orange};
    double total = 0;
    std::vector<double> widths;
    for (char ch : word) {
        // The gap of 8 % of the size is part of the letter's slot, 10.4 points at size 130. As the
        // letter is centred in its slot, half the gap falls on each side.
        widths.push_back(textWidth(cr, std::string(1, ch), size) + size * 0.08);
        total += widths.back();
    }
    double x = cx - total / 2;
    for (std::size_t i = 0; i < word.size(); ++i) {
        double lx = x + widths[i] / 2;
        // Letters sit 5 % of the size below or above the line in turn: at size 130 the first is
        // 6.5 points lower, the second 6.5 higher.
        double bob = (i % 2 ? -1 : 1) * size * 0.05;
        // The dark copy, 5 % of the size lower, has to come first: the bright letter then covers
        // all but its lower edge, which reads as thickness.
        centredText(cr, std::string(1, word[i]), lx, cy + bob + size * 0.05, size,
                    darker(colours[i % 9], 0.5), darker(colours[i % 9], 0.5), size * 0.09);
        centredText(cr, std::string(1, word[i]), lx, cy + bob, size, colours[i % 9], white, size * 0.07);
        x += widths[i];
    }
}

// Paints from back to front, so each step may cover the one before: sky, rainbow, clouds, hills,
// gumdrops, sprinkles. The splash and the title screen use the same size and differ here only in
// their seed.
void drawCandyLandscape(cairo_t* cr, int w, int h, unsigned seed) {
    drawSky(cr, w, h, hex(0x7fcbff), hex(0xffe3f1));
    // Rainbow.
    const Rgb bands[] = {red, orange, yellow, lime, sky, purple};
    // Each radius is 16 less than the last and each stroke is 16 wide, so the bands touch without
    // overlapping. At a width of 768 the radii run from 476 down to 396, all more than the half
    // width of 384, so the feet of the bow fall outside the picture.
    for (int i = 0; i < 6; ++i) {
        cairo_new_path(cr);
        // With y pointing down, the angles from pi to 2 pi trace the upper half of the circle.
        cairo_arc(cr, w * 0.5, h * 0.62, w * 0.62 - i * 16, kPi, 2 * kPi);
        setColor(cr, bands[i], 0.28);
        cairo_set_line_width(cr, 16);
        cairo_stroke(cr);
    }
    drawCloud(cr, w * 0.18, h * 0.12, 190, 90, 0.9);
    drawCloud(cr, w * 0.8, h * 0.2, 160, 75, 0.8);
    drawHills(cr, w, h, h * 0.58, hex(0x9be58a), hex(0x6fcf6a));
    Scatter s(seed);
    for (int i = 0; i < 6; ++i) {
        double x = s.between(20, w - 20), y = s.between(h * 0.72, h - 20);
        drawGumdrop(cr, x, y, s.between(18, 30), i % 2 ? pink : orange);
    }
    // The sprinkles take the next seed, so that they do not reuse the one that places the
    // gumdrops.
    drawSprinkles(cr, 0, h * 0.65, w, h * 0.35, 80, seed + 1, 5);
}

// The words come last, so that the trees cannot cover them. Both lines are fixed English here and
// do not go through pictureWord.
P splash(const Entry&) {
    auto c = fullScreenCanvas();
    cairo_t* cr = c->cr();
    drawCandyLandscape(cr, 768, 1024, 11);
    drawLollipopTree(cr, 120, 900, 380, pink, white);
    drawLollipopTree(cr, 650, 930, 420, sky, white);
    candyWord(cr, "Lollyvale", 384, 420, 130);
    centredText(cr, "a sweet board game", 384, 540, 40, white, darker(pink, 0.4), 4);
    return c;
}

// Holds scenery only: the name, the ribbon and the cloud behind them are pictures of their own,
// made by titlePart.
P titleBackground(const Entry&) {
    auto c = fullScreenCanvas();
    cairo_t* cr = c->cr();
    drawCandyLandscape(cr, 768, 1024, 23);
    drawCandyCane(cr, 60, 1000, 200, 18);
    drawCandyCane(cr, 700, 1010, 160, 16);
    drawLollipopTree(cr, 110, 700, 260, yellow, orange);
    drawRoundTree(cr, 520, 640, 200, hex(0x58c46a));
    return c;
}

P titleTree(const Entry&) {
    // Hangs from the top right corner (anchor at its top right).
    auto c = canvas(340, 440);
    cairo_t* cr = c->cr();
    cairo_new_path(cr);
    cairo_move_to(cr, 340, 20);
    cairo_curve_to(cr, 260, 40, 220, 120, 200, 230);
    cairo_line_to(cr, 240, 235);
    cairo_curve_to(cr, 255, 140, 290, 90, 340, 80);
    cairo_close_path(cr);
    candyFill(cr, brown, 3);
    // Each row is x, y and radius; the loop lifts y by 80. The first puff is thus centred at (200,
    // 170) and reaches from y 60 to y 280.
    const double puffs[][3] = {
        {200, 250, 110}, {110, 300, 80}, {290, 300, 80}, {170, 360, 70}, {260, 380, 55}};
    cairo_new_path(cr);
    for (const auto& p : puffs) {
        // Without a new sub-path cairo would join the end of one circle to the start of the next
        // with a straight line. Kept in one path, the puffs are filled in a single call as one
        // crown.
        cairo_new_sub_path(cr);
        cairo_arc(cr, p[0], p[1] - 80, p[2], 0, 2 * kPi);
    }
    candyFill(cr, hex(0x4fc46a), 4);
    Scatter s(5);
    for (int i = 0; i < 9; ++i)
        drawWrappedCandy(cr, s.between(80, 300), s.between(170, 330), 14, i % 2 ? pink : yellow,
                         s.between(0, 180));
    return c;
}

// e.a is the frame number, counted from 1, and changes only the angle of the blades.
P windmill(const Entry& e) {
    auto c = canvas(220, 300);
    cairo_t* cr = c->cr();
    // Tower.
    cairo_new_path(cr);
    cairo_move_to(cr, 80, 295);
    cairo_line_to(cr, 92, 120);
    cairo_line_to(cr, 128, 120);
    cairo_line_to(cr, 140, 295);
    cairo_close_path(cr);
    // The clip below works on the current path, so the tower's outline has to outlive this fill;
    // it is the only fill here that passes true.
    candyFill(cr, cream, 3, true);
    cairo_save(cr);
    // The stripes are plain rectangles from x 70 to 150, wider than the tower, and the clip trims
    // them to its sloping sides. The restore after the loop must lift the clip again, or the
    // blades would be cut off where they reach past the tower.
    cairo_clip(cr);
    for (int i = 0; i < 6; ++i) {
        cairo_rectangle(cr, 70, 130 + i * 30, 80, 14);
        flatFill(cr, pink, 0.8);
    }
    cairo_restore(cr);
    pathRoundedRect(cr, 100, 240, 20, 55, 8);
    candyFill(cr, brown, 2);
    // Blades: four, turning 18 degrees per frame so that frame 5 leads on to frame 1.
    double turn = (e.a - 1) * 18.0 * kPi / 180;
    for (int i = 0; i < 4; ++i) {
        // Saved and restored for each blade, so that the rotations do not add up. In the turned
        // space a blade always points up from the hub, from y -100 to -5; frame 2 puts the four at
        // 18, 108, 198 and 288 degrees.
        cairo_save(cr);
        cairo_translate(cr, 110, 110);
        cairo_rotate(cr, turn + i * kPi / 2);
        pathRoundedRect(cr, -11, -100, 22, 95, 10);
        candyFill(cr, i % 2 ? sky : yellow, 3);
        cairo_restore(cr);
    }
    // Drawn after the blades to cover their inner ends, which start 5 points from the centre.
    pathCircle(cr, 110, 110, 14);
    candyFill(cr, rose, 3);
    return c;
}

// One recipe for the parts of the title, chosen by e.a. Each part has its own canvas size, and a
// number other than 1, 2 or 3 gives the cloud.
P titlePart(const Entry& e) {
    switch (e.a) {
    case 1: { // the name, tappable
        auto c = canvas(640, 190);
        candyWord(c->cr(), "Lollyvale", 320, 95, 130);
        return c;
    }
    case 2: { // words on the ribbon
        auto c = canvas(460, 80);
        const std::string words = pictureWord(e, "a sweet adventure");
        // A longer translation is written smaller, to stay on the ribbon.
        const double size = std::min(40.0, 40 * 420 / textWidth(c->cr(), words, 40));
        // Words 560 wide at size 40 come out at 40 * 420 / 560 = 30; words of 420 or less keep
        // size 40. The limit leaves 20 points free at either end of the 460-wide canvas.
        centredText(c->cr(), words, 230, 40, size, white, darker(rose, 0.45), 4);
        return c;
    }
    case 3: { // the ribbon
        auto c = canvas(560, 110);
        cairo_t* cr = c->cr();
        // The two tails are mirror images: x0 is 60 and 500, the tips reach x 5 and 555, and the
        // notch cuts back to 25 and 535. They are drawn before the band, which spans 50 to 510 and
        // so hides their inner ends.
        for (int side = -1; side <= 1; side += 2) {
            cairo_new_path(cr);
            double x0 = 280 + side * 220;
            cairo_move_to(cr, x0, 30);
            cairo_line_to(cr, x0 + side * 55, 30);
            cairo_line_to(cr, x0 + side * 35, 62);
            cairo_line_to(cr, x0 + side * 55, 96);
            cairo_line_to(cr, x0, 96);
            cairo_close_path(cr);
            candyFill(cr, darker(rose, 0.15), 3);
        }
        pathRoundedRect(cr, 50, 14, 460, 72, 20);
        candyFill(cr, rose, 4);
        return c;
    }
    default: { // the cloud behind the title
        auto c = canvas(680, 320);
        cairo_t* cr = c->cr();
        pathCloud(cr, 340, 165, 640, 250);
        candyFill(cr, hex(0xffd1ea), 6);
        drawSprinkles(cr, 90, 60, 500, 200, 40, 9, 6);
        return c;
    }
    }
}

P playButton(const Entry&) {
    auto c = canvas(210, 210);
    cairo_t* cr = c->cr();
    groundShadow(cr, 105, 190, 80, 14, 0.3);
    pathCircle(cr, 105, 100, 92);
    candyFill(cr, hex(0x3cc85a), 8);
    pathCircle(cr, 105, 100, 74);
    candyFill(cr, lime, 3);
    pathPolygon(cr, 114, 100, 46, 3, 0);
    candyFill(cr, white, 4);
    shine(cr, 75, 60, 35, 18, 0.5);
    return c;
}

P cloud(const Entry&) {
    auto c = canvas(280, 150);
    drawCloud(c->cr(), 140, 80, 250, 110);
    return c;
}

// The icon functions use the coordinates of the 110-point button and leave its canvas and rim to
// button(). Here one open stroke makes both stems and the beam, ending at the two heads.
void iconNote(cairo_t* cr, Rgb col) {
    pathEllipse(cr, 42, 74, 13, 10);
    flatFill(cr, col);
    pathEllipse(cr, 72, 68, 13, 10);
    flatFill(cr, col);
    cairo_new_path(cr);
    cairo_move_to(cr, 53, 74);
    cairo_line_to(cr, 53, 34);
    cairo_line_to(cr, 83, 28);
    cairo_line_to(cr, 83, 68);
    outline(cr, col, 6);
}

void iconVoice(cairo_t* cr, Rgb col) {
    // A smiling mouth in a speech bubble.
    pathRoundedRect(cr, 24, 26, 62, 46, 18);
    // No new path is begun, so the tail joins the bubble's path and both are filled together; the
    // fill closes the open triangle by itself.
    cairo_move_to(cr, 38, 70);
    cairo_line_to(cr, 32, 86);
    cairo_line_to(cr, 52, 70);
    flatFill(cr, col);
    cairo_new_path(cr);
    // As y points down, these angles run through the bottom of the circle, which makes the mouth a
    // smile.
    cairo_arc(cr, 55, 44, 16, 0.15 * kPi, 0.85 * kPi);
    setColor(cr, rose);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
}

void iconHome(cairo_t* cr, Rgb col) {
    cairo_new_path(cr);
    cairo_move_to(cr, 55, 24);
    cairo_line_to(cr, 88, 54);
    cairo_line_to(cr, 78, 54);
    cairo_line_to(cr, 78, 84);
    cairo_line_to(cr, 32, 84);
    cairo_line_to(cr, 32, 54);
    cairo_line_to(cr, 22, 54);
    cairo_close_path(cr);
    flatFill(cr, col);
    pathRoundedRect(cr, 48, 62, 14, 22, 4);
    flatFill(cr, rose);
}

// e.a chooses the symbol and the rim colour; e.b is the on/off state and is read for buttons 1 and
// 2 only.
P button(const Entry& e) {
    auto c = canvas(110, 110);
    cairo_t* cr = c->cr();
    // Button 1 with e.b 0 is grey and struck through, while button 3 with e.b 0 stays orange,
    // because the state does not apply to it.
    bool off = (e.a == 1 || e.a == 2) && e.b == 0;
    Rgb rim = off ? hex(0x9a9aa6) : (e.a == 3 || e.a == 4 ? orange : e.a == 7 ? rose : sky);
    pathCircle(cr, 55, 55, 50);
    candyFill(cr, rim, 5);
    pathCircle(cr, 55, 55, 41);
    candyFill(cr, lighter(rim, 0.3), 2);
    Rgb ink2 = white;
    // There is no default: another number gives a blank sky-coloured button.
    switch (e.a) {
    case 1:
        iconNote(cr, ink2);
        break;
    case 2:
        iconVoice(cr, ink2);
        break;
    case 3:
        iconHome(cr, ink2);
        break;
    case 4: // pause: the way out of a game
        pathRoundedRect(cr, 36, 32, 14, 46, 5);
        flatFill(cr, ink2);
        pathRoundedRect(cr, 60, 32, 14, 46, 5);
        flatFill(cr, ink2);
        break;
    case 5: // skip
        pathPolygon(cr, 44, 55, 20, 3, 0);
        flatFill(cr, ink2);
        pathPolygon(cr, 68, 55, 20, 3, 0);
        flatFill(cr, ink2);
        break;
    case 6: // next
        cairo_new_path(cr);
        cairo_move_to(cr, 30, 55);
        cairo_line_to(cr, 72, 55);
        outline(cr, ink2, 12);
        pathPolygon(cr, 72, 55, 22, 3, 0);
        flatFill(cr, ink2);
        break;
    case 7: // close
        cairo_new_path(cr);
        cairo_move_to(cr, 36, 36);
        cairo_line_to(cr, 74, 74);
        cairo_move_to(cr, 74, 36);
        cairo_line_to(cr, 36, 74);
        outline(cr, ink2, 12);
        break;
    }
    // Comes after the symbol so that the stroke crosses it; off is then shown by a shape as well
    // as by the grey.
    if (off) {
        cairo_new_path(cr);
        cairo_move_to(cr, 28, 28);
        cairo_line_to(cr, 82, 82);
        outline(cr, red, 9);
    }
    shine(cr, 38, 30, 18, 9, 0.5);
    return c;
}

// e.a is the opacity from 0 to 255, so 128 gives about half. The paint needs no path and covers
// the whole canvas.
P dimmer(const Entry& e) {
    auto c = fullScreenCanvas();
    setColor(c->cr(), hex(0x1b0c28), e.a / 255.0);
    cairo_paint(c->cr());
    return c;
}

P exitBox(const Entry&) {
    auto c = canvas(450, 290);
    cairo_t* cr = c->cr();
    pathRoundedRect(cr, 8, 12, 434, 270, 40);
    candyFill(cr, rose, 8);
    pathRoundedRect(cr, 24, 28, 402, 238, 30);
    candyFill(cr, cream, 3);
    drawWrappedCandy(cr, 60, 30, 16, yellow, -20);
    drawWrappedCandy(cr, 390, 30, 16, sky, 20);
    return c;
}

// The pause popup's buttons: a = 0 plain; 1 "Yes", back to the board: orange, with a house on the
// left; 2 "No", play on: green, with a play arrow on the left. The word goes on the right part, so the
// two differ by colour and by the shape of their symbol, not by their words alone.
P exitButton(const Entry& e) {
    auto c = canvas(140, 72);
    cairo_t* cr = c->cr();
    // Any value other than 1 or 2 gets the blue body and, further down, no symbol.
    const Rgb body = e.a == 1 ? orange : e.a == 2 ? green : hex(0x35b8e8);
    pathRoundedRect(cr, 4, 4, 132, 64, 30);
    candyFill(cr, body, 5);
    // The shine comes before the symbol, as the two overlap and the symbol should stay on top.
    shine(cr, 50, 20, 36, 8, 0.5);
    if (e.a == 1) { // a house: roof, walls and a door
        cairo_new_path(cr);
        cairo_move_to(cr, 34, 12);
        cairo_line_to(cr, 56, 33);
        cairo_line_to(cr, 50, 33);
        cairo_line_to(cr, 50, 58);
        cairo_line_to(cr, 18, 58);
        cairo_line_to(cr, 18, 33);
        cairo_line_to(cr, 12, 33);
        cairo_close_path(cr);
        candyFill(cr, white, 3);
        pathRoundedRect(cr, 29, 42, 10, 16, 3);
        flatFill(cr, darker(orange, 0.2));
    } else if (e.a == 2) { // a play arrow in a ring
        pathCircle(cr, 34, 36, 22);
        candyFill(cr, white, 3);
        pathPolygon(cr, 37, 36, 13, 3, 0);
        flatFill(cr, darker(green, 0.1));
    }
    return c;
}

// The task popup's card. Its place is fixed low and near the left edge: it is no wider and no taller
// than lets it end inside the screen there.
P blueCard(const Entry&) {
    auto c = canvas(400, 390);
    cairo_t* cr = c->cr();
    pathRoundedRect(cr, 6, 6, 388, 378, 46);
    candyFill(cr, hex(0x2f7fe0), 8);
    pathRoundedRect(cr, 26, 26, 348, 338, 34);
    candyFill(cr, hex(0x5aa8ff), 0);
    Scatter s(3);
    for (int i = 0; i < 14; ++i) {
        // A star centred at 50 with radius 12 reaches out to 38, still within the inner panel,
        // which begins at 26.
        pathStar(cr, s.between(50, 350), s.between(50, 340), 12, 5, 5);
        flatFill(cr, white, 0.35);
    }
    return c;
}

P hand(const Entry&) {
    // A pointing hand whose finger tip is at the top left: the picture sits below and right of the
    // thing it points at.
    auto c = canvas(120, 140);
    cairo_t* cr = c->cr();
    cairo_save(cr);
    cairo_translate(cr, 60, 70);
    // A negative angle turns anticlockwise on the screen, so the upright finger leans left: its
    // tip at (0, -62) lands near (25, 19) on the canvas. Changing the angle or the origin moves
    // the point that the hand appears to touch.
    cairo_rotate(cr, -0.6);
    Rgb skin = hex(0xffd2b0);
    pathRoundedRect(cr, -12, -62, 24, 62, 12); // finger
    candyFill(cr, skin, 4);
    // Overlaps the lowest 12 points of the finger and must follow it, to hide where the finger
    // ends.
    pathRoundedRect(cr, -30, -12, 60, 58, 22); // palm and fist
    candyFill(cr, skin, 4);
    // Three strokes 14 apart, at y -6, 8 and 22, divide the right side of the fist into folded
    // fingers.
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        cairo_move_to(cr, 6 + i * 0, -6 + i * 14);
        cairo_line_to(cr, 26, -6 + i * 14);
        outline(cr, darker(skin, 0.35), 3);
    }
    pathRoundedRect(cr, -26, 38, 52, 18, 6); // cuff
    candyFill(cr, sky, 3);
    cairo_restore(cr);
    return c;
}

P shadow(const Entry&) {
    auto c = canvas(180, 50);
    groundShadow(c->cr(), 90, 25, 88, 23, 0.55);
    return c;
}

P particleSparkle(const Entry&) {
    auto c = canvas(32, 32);
    cairo_t* cr = c->cr();
    // The fade reaches zero at radius 16, the same as the star's outer radius, so the tips melt
    // away instead of ending sharply.
    cairo_pattern_t* g = cairo_pattern_create_radial(16, 16, 0, 16, 16, 16);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.3, 1, 1, 1, 0.6);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    pathStar(cr, 16, 16, 16, 3, 4);
    cairo_fill(cr);
    // cairo_set_source took a reference of its own, so this gives back only the one from the
    // create call; leaving it out would leak the pattern.
    cairo_pattern_destroy(g);
    return c;
}

P particleConfetti(const Entry&) {
    auto c = canvas(24, 16);
    pathRoundedRect(c->cr(), 1, 2, 22, 12, 3);
    flatFill(c->cr(), white);
    return c;
}

P particleStar(const Entry&) {
    auto c = canvas(40, 40);
    pathStar(c->cr(), 20, 21, 19, 8, 5);
    flatFill(c->cr(), white);
    return c;
}

P particleDrop(const Entry&) {
    auto c = canvas(24, 32);
    cairo_t* cr = c->cr();
    cairo_new_path(cr);
    cairo_move_to(cr, 12, 1);
    cairo_curve_to(cr, 20, 12, 23, 18, 23, 22);
    // The arc goes from the right side through the bottom to (1, 21), where the last curve starts
    // its way back to the tip.
    cairo_arc(cr, 12, 21, 11, 0, kPi);
    cairo_curve_to(cr, 1, 18, 4, 12, 12, 1);
    flatFill(cr, white, 0.95);
    return c;
}

P particleDot(const Entry&) {
    auto c = canvas(16, 16);
    pathCircle(c->cr(), 8, 8, 7);
    flatFill(c->cr(), white);
    return c;
}

P particleSmoke(const Entry&) {
    auto c = canvas(64, 64);
    cairo_t* cr = c->cr();
    cairo_pattern_t* g = cairo_pattern_create_radial(32, 32, 0, 32, 32, 32);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.8);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    // No path is needed: the gradient is clear at radius 32, and cairo carries that last stop on
    // outwards, so the corners stay empty.
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    return c;
}

P particleFlame(const Entry&) {
    auto c = canvas(48, 64);
    cairo_t* cr = c->cr();
    // The bright point lies 4 below the centre of the outer circle, so the glow stretches 34
    // points upwards but only 26 downwards.
    cairo_pattern_t* g = cairo_pattern_create_radial(24, 44, 0, 24, 40, 30);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.9, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    cairo_new_path(cr);
    cairo_move_to(cr, 24, 2);
    cairo_curve_to(cr, 40, 24, 46, 40, 40, 52);
    cairo_arc(cr, 24, 48, 16, 0, kPi);
    cairo_curve_to(cr, 2, 40, 8, 24, 24, 2);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    return c;
}

} // namespace

// Ties each name to its version and its drawing function; the functions above are local to this
// file and are reached only through this table. One name can serve several entries, which the
// function tells apart by e.a and e.b. Assigning a name that is already in the book replaces its
// recipe without a warning.
void addShellPictures(PictureBook& b) {
    b["splash"] = {1, splash};
    b["title_bg"] = {1, titleBackground};
    b["title_tree"] = {1, titleTree};
    b["windmill"] = {1, windmill};
    b["title_part"] = {1, titlePart};
    b["play_button"] = {1, playButton};
    b["cloud"] = {1, cloud};
    b["button"] = {1, button};
    b["dimmer"] = {1, dimmer};
    b["exit_box"] = {1, exitBox};
    b["exit_button"] = {3, exitButton};
    b["blue_card"] = {2, blueCard};
    b["hand"] = {1, hand};
    b["shadow"] = {1, shadow};
    b["particle_sparkle"] = {1, particleSparkle};
    b["particle_confetti"] = {1, particleConfetti};
    b["particle_star"] = {1, particleStar};
    b["particle_drop"] = {1, particleDrop};
    b["particle_dot"] = {1, particleDot};
    b["particle_smoke"] = {1, particleSmoke};
    b["particle_flame"] = {1, particleFlame};
}

// The book is built on the first call and kept until the program ends, so the reference stays
// valid and later calls cost nothing. C++ makes this first build happen once even if several
// threads ask together.
const PictureBook& pictureBook() {
    static const PictureBook book = [] {
        PictureBook b;
        // A group of pictures is in the book only if it is added from here, directly or through
        // one of these calls. Should two groups use the same name, the later call wins.
        addShellPictures(b);
        addBoardPictures(b);
        addGamePictures(b);
        addKitchenPictures(b);
        return b;
    }();
    return book;
}

} // namespace lv::assets
