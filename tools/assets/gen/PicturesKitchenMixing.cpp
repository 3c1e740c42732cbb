// Pictures of the mixing plate's contents: the water, the syrup, the sugar and the mixture. Stirring
// turns them, so each is round and carries a swirl that shows the turning; the mixture is near white,
// so that the flavour's tint shows its own colour.
#include "tools/assets/gen/Recipes.h"

#include <cmath>

namespace lv::assets {

namespace {

using namespace palette;

// Two spiral arms from the middle out to radius r.
void pathSwirl(cairo_t* cr, double cx, double cy, double r, double arm) {
    cairo_new_path(cr);
    for (int t = 0; t <= 60; ++t) {
        double f = t / 60.0;
        double a = arm + f * 2.2 * kPi;
        double x = cx + f * r * std::cos(a), y = cy + f * r * std::sin(a);
        if (t == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
}

// A round puddle of `colour` with a swirl of `swirl` and a rim.
P puddle(int size, Rgb colour, double alpha, Rgb swirl, double swirlAlpha) {
    auto c = std::make_unique<Canvas>(size, size);
    cairo_t* cr = c->cr();
    double m = size / 2.0, r = m - 4;
    pathCircle(cr, m, m, r);
    setColor(cr, colour, alpha);
    cairo_fill(cr);
    pathCircle(cr, m, m, r);
    outline(cr, darker(colour, 0.15), 4, alpha);
    for (double arm : {0.0, kPi}) {
        pathSwirl(cr, m, m, r * 0.85, arm);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        outline(cr, swirl, size / 22.0, swirlAlpha);
    }
    shine(cr, m - r * 0.4, m - r * 0.45, r * 0.22, r * 0.12, 0.55);
    return c;
}

P plateWater(const Entry&) {
    return puddle(208, hex(0x5ab8f5), 0.8, white, 0.45);
}

P plateSyrup(const Entry&) {
    return puddle(170, hex(0xf0a020), 0.9, hex(0xffd27a), 0.8);
}

// A heap of grains, round so that it turns with the rest.
P plateSugar(const Entry&) {
    auto c = std::make_unique<Canvas>(130, 130);
    cairo_t* cr = c->cr();
    pathCircle(cr, 65, 65, 52);
    candyFill(cr, hex(0xfdfdfd), 3);
    for (int i = 0; i < 26; ++i) {
        double a = i * 2.39996, d = 44 * std::sqrt((i + 0.5) / 26.0);
        pathCircle(cr, 65 + d * std::cos(a), 65 + d * std::sin(a), 5);
        candyFill(cr, white, 1.5);
    }
    return c;
}

P plateMixture(const Entry&) {
    return puddle(208, hex(0xf6f6f6), 1.0, hex(0xc9c9c9), 0.9);
}

} // namespace

void addKitchenMixingPictures(PictureBook& b) {
    b["plate_water"] = {2, plateWater};
    b["plate_syrup"] = {2, plateSyrup};
    b["plate_sugar"] = {2, plateSugar};
    b["plate_mixture"] = {2, plateMixture};
}

} // namespace lv::assets
