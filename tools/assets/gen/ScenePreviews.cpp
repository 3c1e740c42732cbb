// Review pictures of whole scenes: the pack's pictures laid out where the scenes put them (design
// points, y up, the tall-screen inset and the layer's vertical squeeze of 0.8), to check sizes and
// places by eye before the scenes themselves exist.
#include "tools/assets/gen/Process.h"
#include "tools/assets/gen/Recipes.h"

#include "game/board/BoardTiles.h"

#include <cmath>
#include <map>

namespace lv::assets {

namespace {

// The canvas shows more than 1024 design points in height: after the squeeze in Scene::add, row 0
// is design y 1152 and row 1024 is y -128. Things tied to the top or bottom edge are moved
// outwards by this amount; the home button at 940 + 132 = 1072 lands on row 64.
constexpr double kInset = 132; // the tall-screen inset added near the top edge, taken near the bottom

// x and y say where the anchor lands, and the anchor is a fraction of the picture's own width and
// height counted from its bottom left corner. So {0.5, 0} stands a picture on its point and {1, 1}
// hangs it by its top right corner. The scenes fill the fields by position in braces, so
// reordering the numbers here would move pictures without a compile error.
struct Sprite {
    std::string picture;
    double x, y;
    double anchorX = 0.5, anchorY = 0.5;
    // A negative scale mirrors the picture about its anchor: scaleX -0.75 with scaleY 0.75 gives a
    // smaller tree turned left to right.
    double scaleX = 1, scaleY = 1, rotation = 0; // rotation in degrees, clockwise as the engine turns
};

// One canvas and the pictures loaded for it. add paints at once, so the order of the calls is the
// depth order: what is added later covers what came before. The class owns the cairo surfaces in
// cache_ and frees them in the destructor, which is why it cannot be copied; two copies would free
// the same surfaces.
class Scene {
  public:
    // The dark grey ground stays visible wherever no picture covers it, which makes gaps at the
    // edges easy to see.
    Scene(std::string packDir) : pack_(std::move(packDir)), canvas_(768, 1024) {
        cairo_rectangle(canvas_.cr(), 0, 0, 768, 1024);
        setColor(canvas_.cr(), hex(0x202020));
        cairo_fill(canvas_.cr());
    }
    // Entries may be null for pictures that did not load; cairo_surface_destroy does nothing for a
    // null surface.
    ~Scene() {
        for (auto& [name, s] : cache_)
            cairo_surface_destroy(s);
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A picture that cannot be loaded is left out and the rest of the scene is still drawn. Cairo
    // applies the transform set last to the drawn points first, so the steps read from the bottom
    // up: turn the picture upright, shift it by its anchor, scale, rotate, move to (x, y), then
    // squeeze the whole layer.
    void add(const Sprite& s) {
        cairo_surface_t* pic = load(s.picture);
        if (!pic)
            return;
        double w = cairo_image_surface_get_width(pic), h = cairo_image_surface_get_height(pic);
        cairo_t* cr = canvas_.cr();
        cairo_save(cr);
        // Layer: squeezed vertically by 0.8 about the screen centre, y up.
        cairo_translate(cr, 384, 512);
        // The negative scale turns y upwards. With the shifts around it, a design y becomes row
        // 512 - 0.8 * (y - 512): y 512 stays at row 512 and y 0 falls on row 921.6. x is
        // unchanged.
        cairo_scale(cr, 1, -0.8);
        cairo_translate(cr, -384, -512);
        cairo_translate(cr, s.x, s.y);
        // With y pointing up, a positive cairo angle turns counterclockwise, so the sign is
        // changed to get the clockwise degrees of Sprite.
        cairo_rotate(cr, -s.rotation * kPi / 180);
        cairo_scale(cr, s.scaleX, s.scaleY);
        cairo_translate(cr, -s.anchorX * w, -s.anchorY * h);
        // Moves the origin to the picture's top edge before y is flipped back; without this pair
        // of steps the picture would stand on its head.
        cairo_translate(cr, 0, h);
        cairo_scale(cr, 1, -1); // pictures are stored top row first
        cairo_set_source_surface(cr, pic, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    // Short form for a picture centred on its point at full size. Calls with an anchor, scale or
    // rotation pass a braced Sprite to the other overload.
    void add(const std::string& picture, double x, double y) { add(Sprite{picture, x, y}); }
    bool save(const std::string& path) const { return canvas_.savePng(path); }

  private:
    std::string pack_;
    Canvas canvas_;
    std::map<std::string, cairo_surface_t*> cache_;

    // Loads a picture at its first use and remembers the result under its name. A failed load is
    // remembered too, as null, so a missing file is tried once per scene. The returned surface
    // belongs to the cache and must not be destroyed by the caller.
    cairo_surface_t* load(const std::string& name) {
        auto it = cache_.find(name);
        if (it != cache_.end())
            return it->second;
        cairo_surface_t* s = cairo_image_surface_create_from_png((pack_ + "/images/" + name).c_str());
        // On failure cairo returns an error surface rather than null, so the status has to be
        // asked for and the error surface released.
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            s = nullptr;
        }
        cache_[name] = s;
        return s;
    }
};

void board(Scene& s) {
    s.add("LS_Bg.png", 384, 512);
    s.add("LS_Char_Path.png", 390, 482);
    s.add({"Ls_Candy_1.png", 168, 209, 0.5, 0});
    s.add("LS_Object1.png", 667, 654);
    s.add("LS_Object2.png", 386, 74 - kInset);
    s.add("LS_Object3.png", 518, 156);
    // The picture names count from 1 and the tile table from 0: index 0 takes Ls_Path_Number1.png
    // and index 99 takes Ls_Path_Number100.png.
    for (int t = 0; t < 100; ++t)
        s.add("Ls_Path_Number" + std::to_string(t + 1) + ".png", game::kBoardTiles[t].x,
              game::kBoardTiles[t].y);
    // Index 6 is the tile with number 7. The anchor 0.1 puts a point a tenth of the way up the
    // picture on the tile's centre, so the figure stands on the tile instead of being centred over
    // it.
    s.add({"Ls_Char1.png", game::kBoardTiles[6].x, game::kBoardTiles[6].y, 0.5, 0.1});
    s.add({"Ls_Char2.png", 110, 145, 0.5, 0.1});
    s.add("Ls_Dise_Plate.png", 84, 78 - kInset);
    s.add({"Ls_Small_Numbers73.png", 84, 80 - kInset, 0.5, 0.5, 0.35, 0.35});
    s.add("Setting_Home.png", 60, 940 + kInset);
}

// Paints the full board first and lays the die over it. The layer's squeeze would shorten the
// transparent sheet to 0.8 of its height; the scale of 1.3 brings it to 1.04.
void boardDie(Scene& s) {
    board(s);
    s.add({"Ls_Bg_Transparent.png", 384, 512, 0.5, 0.5, 1, 1.3});
    s.add("LS_Rais.png", 384, 512);
    s.add("Ls_Dice_Anim13.png", 384, 512);
}

void title(Scene& s) {
    s.add("Ms_Bg.png", 384, 512);
    s.add({"Ms_Tree.png", 780, 1040 + kInset, 1, 1});
    s.add("Pavan_Chaki_Anim1.png", 637, 459);
    s.add("MainScreen_cloud.png", 600, 900);
    s.add("MS_Title_Part4.png", 391, 779 + kInset);
    s.add("MS_Title_Part3.png", 379, 641 + kInset);
    s.add("MS_Title_Part2.png", 376, 645 + kInset);
    s.add("MS_Title_Part1.png", 390, 760 + kInset);
    s.add("Ms_Play.png", 411, 466);
    s.add("Setting_SoundOn.png", 710, 310 - kInset);
    s.add("Setting_VocalOn.png", 710, 200 - kInset);
}

void openingRun(Scene& s) {
    s.add("Phs1_Bg1.png", 384, 512);
    s.add("Phs1_Bg2.png", 384, 512);
    s.add("Phs1_Objetc1.png", 325, 627);
    s.add({"Phs1_Tree2.png", 715, 480, 0.5, 0});
    s.add({"Phs1_Tree3.png", 584, 428, 0.5, 0});
    s.add({"Phs1_Tree.png", 533, 335, 0.5, 0});
    s.add("Phs1_Objetc3.png", 556, 602);
    s.add("Phs1_Objetc2.png", 39, 500);
    s.add("Phs1_Door_Anim3.png", 669, 503);
    // The sums give shadow centres at y 298 and y 160.
    s.add("General_Shadow.png", 325, 280 + 40 * 0.45);
    s.add("General_Shadow.png", 375, 150 + 20 * 0.5);
    s.add("Setting_Home.png", 70, 930 + kInset);
}

// Shows the second chocolate partly done. Pieces 7 and 3 lie on their places, the other six appear
// there as shadows and wait on the panel below. Both tables are indexed by piece number less one,
// so piece 7 takes shadows[6], the point (437, 530).
void chocolates(Scene& s) {
    const double shadows[][2] = {{489, 501}, {311, 650}, {134, 748}, {389, 586},
                                 {428, 606}, {250, 703}, {437, 530}, {186, 798}};
    const double slots[][2] = {{675, 152}, {480, 96},  {62, 226},  {308, 71},
                               {306, 151}, {498, 185}, {119, 102}, {129, 251}};
    const int order[] = {7, 5, 6, 4, 3, 8, 2, 1}; // low z first
    s.add("Phs2_BG.png", 384, 512);
    for (int k : order) {
        std::string n = std::to_string(k);
        if (k == 7 || k == 3)
            s.add("Phs2_Move_Item2_" + n + ".png", shadows[k - 1][0], shadows[k - 1][1]);
        else
            s.add("Phs2_Move_Item_Shadow2_" + n + ".png", shadows[k - 1][0], shadows[k - 1][1]);
    }
    s.add("Phs2_Panel.png", 384, 155 - kInset);
    // Must leave out the same pieces that the loop above draws as placed, or a piece would be seen
    // twice.
    for (int k = 1; k <= 8; ++k)
        if (k != 7 && k != 3)
            s.add("Phs2_Panel_Item2_" + std::to_string(k) + ".png", slots[k - 1][0],
                  slots[k - 1][1] - kInset);
    s.add({"Setting_Level.png", 55, 960 + kInset});
}

void firstChocolateDone(Scene& s) {
    // Every piece of the first chocolate on its place, lowest first.
    s.add("Phs2_BG.png", 384, 512);
    // Each row is a piece number and its point. The number shares an array of doubles with the
    // coordinates and is cast back to int for the file name: {3, 385, 506} draws
    // Phs2_Move_Item1_3.png at (385, 506).
    const double places[][3] = {{3, 385, 506}, {5, 363, 582}, {6, 405, 446}, {2, 415, 731}, {1, 446, 738}};
    for (const auto& p : places)
        s.add("Phs2_Move_Item1_" + std::to_string(static_cast<int>(p[0])) + ".png", p[1], p[2]);
    s.add("Phs2_Panel.png", 384, 155 - kInset);
}

void thirdChocolateDone(Scene& s) {
    s.add("Phs2_BG.png", 384, 512);
    // Laid out like the table of the first chocolate; the order of the rows decides which piece
    // covers which, so 8 lies lowest and 6 on top.
    const double places[][3] = {{8, 426, 524}, {7, 361, 526}, {4, 295, 617}, {3, 311, 599},
                                {2, 331, 585}, {5, 587, 400}, {1, 284, 637}, {6, 243, 615}};
    for (const auto& p : places)
        s.add("Phs2_Move_Item3_" + std::to_string(static_cast<int>(p[0])) + ".png", p[1], p[2]);
    s.add("Phs2_Panel.png", 384, 155 - kInset);
}

void letters(Scene& s) {
    const double places[15][2] = {{176.34, 951.93}, {290.15, 967.26}, {417.94, 965.07}, {72.51, 662.97},
                                  {693.49, 865.46}, {59.53, 846.56},  {172.35, 819.49}, {317.11, 835.91},
                                  {424.93, 842.48}, {579.68, 803.07}, {552.72, 961.26}, {195.31, 689.24},
                                  {311.12, 702.37}, {471.86, 713.32}, {630.59, 653.12}};
    s.add("Phase3_BG.png", 384, 512);
    s.add("Phase3_TREE.png", 393, 666.3);
    s.add("Phs3_Grass2.png", 428, 286);
    s.add("Phs3_Grass1.png", 385, 245);
    s.add("Phs3_Grass1.png", 505, 272);
    // One character for each row of places, 15 in all; both must stay the same length.
    const char* word = "kkkkbbbmmaaxxtq";
    for (int i = 0; i < 15; ++i) {
        // Two letters have a digit in their file name: index 2 gives Phase3_alpha_k2.png and index
        // 5 gives Phase3_alpha_b1.png. The others have none.
        std::string v = i == 2 ? "2" : i == 5 ? "1" : "";
        s.add({std::string("Phase3_alpha_") + word[i] + v + ".png", places[i][0], places[i][1], 0.5, 0.5,
               0.85, 0.85});
    }
    s.add("Setting_Level.png", 55, 960 + kInset);
}

void counting(Scene& s) {
    s.add("Phs4_BG.png", 384, 512);
    s.add("Phs4_Grass1.png", 384, 512);
    s.add("Phs4_Grass2.png", 384, 512);
    // x, y and clockwise degrees. The anchor is the middle of the foot, so a tree turns about its
    // base: at -90 it points left from (404, 721). The one at x 820 has its base beyond the 768
    // wide canvas and leans in at -80.
    const double tree2[][3] = {{404, 721, -90}, {113, 662, 70}, {820, 470, -80},
                               {563, 432, 70},  {315, 3, -25},  {125, 256, 135}};
    for (const auto& t : tree2)
        s.add({"Phs4_Tree2.png", t[0], t[1], 0.5, 0, 1, 1, t[2]});
    // The first element fixes the type of the list as pairs of int. The values are turned into
    // double by hand because braces do not accept an int variable where a double is wanted.
    for (auto [x, y] : {std::pair{735, 805}, {532, 375}, {53, 438}, {729, 118}, {0, 5}})
        s.add({"Phs4_Tree1.png", double(x), double(y), 0.5, 0});
    for (auto [x, y] : {std::pair{481, 677}, {435, 695}, {394, 720}, {128, 633}, {113, 227}, {310, 0}})
        s.add({"Phs4_Tree3.png", double(x), double(y), 0.5, 0});
    const double groups[][2] = {{92, 825}, {584, 722}, {191, 558}, {190, 385}, {634, 81}};
    // Group 3 (g == 2) is shown with its white picture, the others with the plain one.
    for (int g = 0; g < 5; ++g)
        s.add((g == 2 ? "Phs4_Candy" + std::to_string(g + 1) + "_White.png"
                      : "Phs4_Candy" + std::to_string(g + 1) + ".png"),
              groups[g][0], groups[g][1]);
    s.add("Setting_Level.png", 55, 960 + kInset);
}

void lollipops(Scene& s) {
    s.add("Phs5_Bg.png", 384, 512);
    s.add("Phs5_Sand2.png", 419, 614);
    // A grid of six columns, one kind of candy to a column, and six rows. Two cells stay empty,
    // (280, 557) and (555, 778), which leaves 34 candies.
    const double xs[] = {190, 280, 370, 460, 555, 645};
    const double ys[] = {335, 446, 557, 667, 778, 887};
    const int kinds[] = {3, 1, 4, 2, 1, 4};
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r)
            if (!(c == 1 && r == 2) && !(c == 4 && r == 4))
                s.add({"Phs5_Candy" + std::to_string(kinds[c]) + ".png", xs[c], ys[r], 0.5, 0});
    s.add("Phs5_Panel.png", 384, 145 - kInset);
    const int panel[] = {1, 2, 2, 3, 1, 4, 4, 3};
    // Eight candies, 90 apart, from x 65 to x 695. Their feet are at y 35 - 132 = -97, which is
    // row 999.2, just above the lower edge.
    for (int k = 0; k < 8; ++k)
        s.add({"Phs5_Candy" + std::to_string(panel[k]) + ".png", 65 + 90.0 * k, 35 - kInset, 0.5, 0});
    s.add("Setting_Level.png", 55, 960 + kInset);
}

void shapes(Scene& s) {
    s.add("Phs6_BG.png", 384, 512);
    s.add({"Phs6_Tree.png", 355, 625, 0.5, 0, 0.3, 0.3});
    s.add({"Phs6_Tree.png", 126, 514, 0.5, 0, -0.75, 0.75});
    s.add({"Phs6_Tree.png", 744, 292, 0.5, 0});
    s.add({"Phs6_Object6.png", 375, 640, 0.5, 0.5, 0.3, 0.3});
    const double hide[][2] = {{188, 930}, {621, 925}, {118, 560}, {502, 549},
                              {112, 338}, {670, 355}, {128, 85},  {657, 131}};
    // Drawn after the trees and before the objects that follow, so those later objects can partly
    // cover a candy.
    for (int k = 0; k < 8; ++k)
        s.add("Phs6_Candy" + std::to_string(k + 1) + ".png", hide[k][0], hide[k][1]);
    s.add({"Phs6_Object1.png", 644, 618, 0.5, 0.5, 0.3, 0.3});
    s.add({"Phs6_Object1.png", 267, 645, 0.5, 0.5, 0.3, 0.3});
    s.add({"Phs6_Object6.png", 158, 738, 0.5, 0.5, 0.3, 0.3});
    s.add({"Phs6_Object6.png", 700, 549, 0.5, 0.5, 0.3, 0.3});
    s.add({"Phs6_Object6.png", 54, 279});
    s.add({"Phs6_Object6.png", 601, 74, 0.5, 0.5, -1, 1});
    s.add("Phs6_Object7.png", 486, 497);
    s.add("Phs6_Object1.png", 40, 543);
    s.add("Phs6_Object1.png", 719, 318);
    for (auto [x, y] : {std::pair{508, 430}, {528, 13}, {136, 223}})
        s.add({"Phs6_Object4.png", double(x), double(y), 0.5, 0});
    for (auto [x, y] : {std::pair{0, 10}, {64, -20}, {124, -20}, {207, -20}, {267, -25}})
        s.add({"Phs6_Object5.png", double(x), double(y), 0.5, 0});
    s.add("Setting_Level.png", 55, 960 + kInset);
}

void hiddenThings(Scene& s) {
    s.add("Phs7_BG2.png", 384, 512);
    s.add({"Phs7_Tree1.png", -10, 580, 0.5, 0});
    s.add({"Phs7_Tree2.png", 666, 417, 0.5, 0});
    const double things[10][2] = {{40, 511},  {77, 904},  {386, 50},  {140, 661}, {117, 165},
                                  {669, 196}, {697, 562}, {548, 615}, {333, 376}, {658, 981}};
    // Draws the things inside the box x 480 to 640, y 580 to 720 before Phs7_BG1.png, so that this
    // layer covers them where it is opaque. Of the ten points only (548, 615) lies inside; it has
    // index 7 and shows Phs7_Object3.png, since 7 % 5 + 1 is 3.
    for (int i = 0; i < 10; ++i)
        if (things[i][0] > 480 && things[i][0] < 640 && things[i][1] > 580 && things[i][1] < 720)
            s.add("Phs7_Object" + std::to_string(i % 5 + 1) + ".png", things[i][0], things[i][1]);
    for (auto [x, y] : {std::pair{495, 549}, {601, 555}, {524, 569}, {567, 564}})
        s.add({"Phs7_Object_Front9_Yellow.png", double(x), double(y), 0.5, 0, 0.8, 0.8});
    s.add("Phs7_BG1.png", 384, 512);
    s.add("Phs7_Object_Front8.png", 343, 670);
    // The exact opposite of the test above, so that a thing is drawn either behind the layer or in
    // front of it. Change both together.
    for (int i = 0; i < 10; ++i)
        if (!(things[i][0] > 480 && things[i][0] < 640 && things[i][1] > 580 && things[i][1] < 720))
            s.add("Phs7_Object" + std::to_string(i % 5 + 1) + ".png", things[i][0], things[i][1]);
    // Spot 4 stands open to show what hides behind a front.
    const double fronts[][4] = {{8, 928, 0, 0.5},           {653, 221, 0.5, 0.5},  {98, 199, 0.5, 0.5},
                                {677 - 100, 560, 0.5, 0.5}, {642, 1010, 0.5, 0.5}, {32, 509, 0.5, 0.5},
                                {134, 662, 0.5, 0.5},       {318, 388, 0.5, 0.5}};
    for (int f = 0; f < 8; ++f)
        s.add({"Phs7_Object_Front" + std::to_string(f + 1) + "_Yellow.png", fronts[f][0], fronts[f][1],
               fronts[f][2], fronts[f][3]});
    for (auto [x, y] : {std::pair{356, -10}, {416, -10}, {290, -10}, {505, -10}})
        s.add({"Phs7_Object_Front9_Yellow.png", double(x), double(y), 0.5, 0});
    s.add("Setting_Level.png", 300, 960 + kInset);
}

void kitchenMixing(Scene& s) {
    s.add("Phs8_Step1_Bg.png", 384, 512);
    s.add("Phs8_Panel.png", 387, 129 - kInset);
    s.add("Phs8_Plate.png", 380, 625);
    s.add("Phs8_Water.png", 392, 633);
    s.add("Phs8_Sugar.png", 388, 617);
    s.add("Phs8_Panel_Jug.png", 158, 122 - kInset + 20);
    s.add("Phs8_Panel_Syrup.png", 392, 122 - kInset + 20);
    s.add("Phs8_Panel_Spoon.png", 612, 122 - kInset + 20);
    s.add({"Phs8_Jug_Anim4.png", 466, 700});
    s.add("Setting_Level.png", 55, 960 + kInset);
}

void kitchenStove(Scene& s) {
    s.add("Phs8_Step2_Bg.png", 384, 512);
    s.add("Phs8_Step2_Steav_Part1.png", 431, 505);
    s.add("Phs8_Step2_Steav_Part2.png", 431, 505);
    s.add("Phs8_Step2_Steav_Part3.png", 675, 277);
    s.add("Phs8_Step2_Steav_Part4_2.png", 464, 207);
    // Comes to (332, 474), below and to the left of the bowl. The bowl's parts follow from back to
    // front: one handle picture, the liquid, then the other handle picture over it.
    s.add("Phs8_Step2_Bowl_Shadow.png", 352 - 150 + 130, 549 - 100 + 25);
    s.add("Phs8_Step2_Bowl_Handle2.png", 352, 549);
    s.add("Phs8_Step2_Bowl_Liquid.png", 352, 559);
    s.add("Phs8_Step2_Bowl_Handle1.png", 352, 549);
    s.add("Phs8_Step2_Progress_Part1.png", 720, 665);
    s.add("Setting_Level.png", 55, 960 + kInset);
}

void kitchenFridge(Scene& s) {
    s.add("Phs8_Step3_Bg.png", 384, 512);
    s.add("Phs8_Step3_Effect_Ice_Oven.png", 420, 590);
    s.add({"Phs8_Step3_Table_Plate.png", 440, 520, 0.5, 0.5, 0.8, 0.8});
    s.add("Phs8_Step3_Oven_Door_Part2.png", 728, 610);
    s.add("Phs8_Step2_Progress_Part1.png", 45, 650);
    s.add("Setting_Level.png", 55, 960 + kInset);
}

void kitchenColouring(Scene& s) {
    s.add("Phs8_Step1_Bg.png", 384, 512);
    // With its foot at y -132 the picture begins at row 1027.2, just under the lower edge, so no
    // gap shows beneath it.
    s.add({"Phs8_Step4_Candy_Part1.png", 476, -kInset, 0.5, 0});
    s.add("Phs8_Step4_Candy_Part2.png", 496, 650 - kInset);
    s.add("Phs8_Step4_Hair_Move3.png", 498, 652 - kInset);
    s.add("Phs8_Step4_Eye_Move1.png", 498, 661 - kInset);
    s.add("Phs8_Step4_Nose_Move3.png", 499, 656 - kInset);
    s.add("Phs8_Step4_Mouth_Move1.png", 503, 667 - kInset);
    // Shares its place with Phs8_Step4_Candy_Part2.png, which is drawn earlier; the hair, eyes,
    // nose and mouth lie between the two.
    s.add("Phs8_Step4_Candy_Part3.png", 496, 650 - kInset);
    s.add("Phs8_Step4_Panel.png", 100, 465);
    for (int i = 0; i < 3; ++i)
        s.add("Phs8_Step4_Fruit_Flavor_Item" + std::to_string(i + 1) + ".png", 80,
              i == 0   ? 735
              : i == 1 ? 450
                       : 175);
    s.add("Phs8_Panel_Next.png", 85, 48);
    s.add("Phs8_Panel_Prev.png", 85, 875);
    s.add("Setting_Next.png", 690, 900);
    s.add("Setting_Level.png", 55, 960 + kInset);
}

void pausePopup(Scene& s) {
    shapes(s);
    s.add({"PopUp_Bg.png", 384, 512 + 40, 0.5, 0.5, 2, 2});
    // The popup's box layer sits at (-600, -270) with a scale of 1.2 (the popup itself is not
    // squeezed, which this review ignores).
    auto box = [](double x, double y) { return std::pair{-600 + 1.2 * x, -270 + 1.2 * y}; };
    // box turns a point of the popup's layer into a design point: (884, 576) becomes (460.8,
    // 421.2).
    auto [bx, by] = box(884, 576);
    s.add({"Exit_Popup.png", bx, by, 0.5, 0.5, 1.2, 1.2});
    auto [yx, yy] = box(745, 520);
    s.add({"Exit_PopupBtn.png", yx, yy, 0.5, 0.5, 1.2, 1.2});
    // Dividing 140 by 1.2 undoes the layer's scale, so this button stands 140 design points to the
    // right of where x 887 would be, at (604.4, 354).
    auto [nx, ny] = box(887 + 140 / 1.2, 520);
    s.add({"Exit_PopupBtn.png", nx, ny, 0.5, 0.5, 1.2, 1.2});
}

void taskPopup(Scene& s) {
    letters(s);
    s.add({"Complete_PopupBg.png", 384, 512, 0.5, 0.5, 2, 2});
    s.add("CommonBlueBack.png", 211, 205 - kInset);
    s.add("Setting_Skip.png", 50, 500);
    // 40 to the right of and 30 below the first letter of the letters scene, so the hand points at
    // it.
    s.add({"Common_Indication_Hand.png", 176 + 40, 951 - 30});
}

} // namespace

std::string makeScenePreviews(const std::string& packDir, const std::string& previewDir) {
    // The name becomes part of the file name, as in scene-board-die.png. A new scene needs its
    // function above and a row here.
    const std::pair<const char*, void (*)(Scene&)> scenes[] = {
        {"title", title},
        {"opening-run", openingRun},
        {"board", board},
        {"board-die", boardDie},
        {"chocolates", chocolates},
        {"chocolate-done", firstChocolateDone},
        {"chocolate3-done", thirdChocolateDone},
        {"letters", letters},
        {"counting", counting},
        {"lollipops", lollipops},
        {"shapes", shapes},
        {"hidden-things", hiddenThings},
        {"kitchen-mixing", kitchenMixing},
        {"kitchen-stove", kitchenStove},
        {"kitchen-fridge", kitchenFridge},
        {"kitchen-colouring", kitchenColouring},
        {"pause-popup", pausePopup},
        {"task-popup", taskPopup},
    };
    for (const auto& [name, build] : scenes) {
        // A fresh Scene for every row gives an empty canvas and releases the pictures of the scene
        // before. The first file that cannot be saved ends the run with its name in the message;
        // previews written before it stay.
        Scene s(packDir);
        build(s);
        if (!s.save(previewDir + "/scene-" + name + ".png"))
            return std::string("cannot write the preview of ") + name;
    }
    return {};
}

} // namespace lv::assets
