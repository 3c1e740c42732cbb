// The candy kitchen's colouring (step 5), its saved picture, and the decoration (step 6), on the real
// pack: the painter needs the candy picture's light area and dark rim.
#include "game/minigames/KitchenCandy.h"
#include "game/minigames/Phase8.h"

#include "game/app/GameState.h"
#include "game/common/SceneHelpers.h"
#include "tests/game/common/SceneDriver.h"

#include "engine/render/PictureDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace game {
namespace {

const char* const kPraise[] = {"awesome.mp3",  "good job.mp3",  "you doing great.mp3",
                               "welldone.mp3", "excellent.mp3", "great.mp3"};

// While it stands, no file can be written beyond a few bytes, as on a full disk.
struct DiskThatTakesNoFile {
    // The signal is ignored before the limit drops. By default SIGXFSZ ends the process when a
    // write passes the limit; ignored, it lets the write fail with an error that the saving code
    // can handle.
    DiskThatTakesNoFile() {
        ::getrlimit(RLIMIT_FSIZE, &before);
        previousSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = before;
        // Only the soft limit changes. The hard limit stays as it was, so the destructor can raise
        // the soft one again without special rights.
        tiny.rlim_cur = 8;
        ::setrlimit(RLIMIT_FSIZE, &tiny);
    }
    // Undoes the steps in reverse: the limit goes back first, so the default signal action is
    // never in force while the tiny limit still stands.
    ~DiskThatTakesNoFile() {
        ::setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previousSignal);
    }
    rlimit before{};
    void (*previousSignal)(int) = nullptr;
};

class KitchenCandyTest : public ::testing::Test, public testing::SceneDriver {
  protected:
    KitchenCandyTest() : SceneDriver(testing::ScenePack::Default) {}

    // A new showing of the kitchen at `step`, with touches on (they come on 2.0 s after it opens).
    Phase8* showKitchen(int step, int flavour = 1) {
        // Both globals are set before the scene is created, because the kitchen takes its step
        // from the counter and its candy tint from the flavour.
        Phs8_View_Counter = step;
        Phs8_Which_Fruit_Flavor = flavour;
        Phase8* kitchen = show<Phase8>(Phase8::createScene());
        // 2.1 s is just past the 2.0 s at which touches come on, so a test can tap as soon as this
        // returns.
        driver.advance(2.1);
        return kitchen;
    }
    // Gives null when no kitchen is running or another step is open, so tests assert on the result
    // before using it.
    KitchenColouring* colouring() {
        Phase8* kitchen = runningLayer<Phase8>();
        return kitchen ? dynamic_cast<KitchenColouring*>(kitchen->step()) : nullptr;
    }
    // Asks the running kitchen anew, so after Next it finds the step that replaced the colouring,
    // or null if that step did not open.
    KitchenDecoration* decoration() {
        Phase8* kitchen = runningLayer<Phase8>();
        return kitchen ? dynamic_cast<KitchenDecoration*>(kitchen->step()) : nullptr;
    }

    // A point of the candy body's box (fractions of it), in the candy layer's space.
    static eng::Vec2 bodyPoint(const KitchenColouring* step, float fx, float fy) {
        // The box is in the space of the candy layer. Fractions grow rightwards and upwards: (0.5,
        // 0.5) is the middle of the body and (0.5, 0.8) lies in its upper part.
        eng::Rect box = step->candyBody()->getBoundingBox();
        return {box.minX() + fx * box.size.width, box.minY() + fy * box.size.height};
    }
    // Turns the same body point into screen coordinates, which the driver's touches need;
    // bodyPoint alone serves for looking up pixels in the picture.
    eng::Vec2 onBody(const KitchenColouring* step, float fx, float fy) {
        return onScreen(step->candyLayer(), bodyPoint(step, fx, fy));
    }
    // Paints a band across the middle of the body with `swatch` (of the shown page): enough move
    // events for the Next button.
    void paintMiddle(KitchenColouring* step, int swatch) {
        // The selected swatch ignores taps, so it is tapped only when another one is selected. The
        // wanted swatch has to be on the shown page, since the tap goes to whatever is visible at
        // that place.
        if (step->selectedSwatch() != swatch)
            tapOn(step->swatch(swatch));
        driver.step(2);
        // Nine drags of half a second each have to bring the count to 100 moves, so they need to
        // give about 12 moves each on average. The bands at 0.44, 0.5 and 0.56 overlap around the
        // middle, where the tests later read the paint.
        for (int pass = 0; pass < 3; ++pass)
            for (float fy : {0.44f, 0.5f, 0.56f})
                driver.drag(onBody(step, 0.2f, fy), onBody(step, 0.8f, fy), 0.5);
        ASSERT_TRUE(step->nextButton()->isVisible());
    }
    // Taps Next and lets step 6 open (0.2 s bounce, 0.5 s fade).
    void saveAndOpenDecoration(KitchenColouring* step) {
        // After this the kitchen's step is a KitchenDecoration. Callers therefore work out their
        // body points before the call and fetch decoration() after it.
        tapOn(step->nextButton());
        driver.advance(0.9);
    }

    std::string candyPath() const { return driver.dataDir() + "/" + kCandyPictureFile; }

    // The colour at a point of the candy layer's space in a picture of the window's size (top row first).
    static eng::Color4B pixelAt(const uint8_t* rgba, eng::Vec2 point, int width = 768, int height = 1024) {
        // Layer points count y from the bottom and picture rows from the top, so y is flipped.
        // With a height of 1024, the point (5, 5) falls in row 1018 and its bytes start at (1018 *
        // 768 + 5) * 4 = 3127316. The point must lie inside the picture, as no range is checked
        // here.
        int x = static_cast<int>(point.x), y = height - 1 - static_cast<int>(point.y);
        const uint8_t* p = rgba + (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // Each channel, alpha included, may differ by up to the tolerance on its own: against a red of
    // 152, 160 still passes and 161 does not.
    static bool near(eng::Color4B a, eng::Color4B b, int tolerance = 8) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
    }
    // Sums over the whole list, so a test need not know which voice was picked. Tests compare the
    // sum with one taken earlier.
    int praiseCount() {
        int count = 0;
        for (const char* voice : kPraise)
            count += timesPlayed(voice);
        return count;
    }
};

// ---- step 5: swatches --------------------------------------------------------------------------------

TEST_F(KitchenCandyTest, SwatchesSelectPulseAndPage) {
    showKitchen(5);
    KitchenColouring* step = colouring();
    ASSERT_NE(step, nullptr);
    // Any running action counts as pulsing, so after a page change the test waits 0.3 s before it
    // asks.
    auto pulsing = [&] {
        std::vector<int> found;
        for (int s = 1; s <= KitchenColouring::kSwatchCount; ++s)
            if (step->swatch(s)->getNumberOfRunningActions() > 0)
                found.push_back(s);
        return found;
    };
    // Swatches of the hidden page are scaled to zero rather than made invisible, so the scale
    // tells which page is showing.
    auto shown = [&] {
        std::vector<int> found;
        for (int s = 1; s <= KitchenColouring::kSwatchCount; ++s)
            if (step->swatch(s)->getScaleX() > 0)
                found.push_back(s);
        return found;
    };
    EXPECT_EQ(step->selectedSwatch(), 1);
    EXPECT_EQ(pulsing(), std::vector<int>{1});
    EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(step->painter()->getCurrentColour(), KitchenColouring::swatchColour(1));
    EXPECT_EQ(step->upperArrow()->getOpacity(), 150);
    EXPECT_EQ(step->lowerArrow()->getOpacity(), 255);

    // The count is taken first because the check is that these two taps add nothing to it.
    int taps = timesPlayed("Tap Button.mp3");
    tapOn(step->swatch(1));
    tapOn(step->upperArrow()); // inactive on the first page
    driver.step(2);
    EXPECT_EQ(timesPlayed("Tap Button.mp3"), taps) << "the pulsing swatch and the inactive arrow do nothing";
    EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3}));

    // Swatch 5 waits under swatch 2 on the hidden page: the tap is swatch 2's.
    tapOn(step->swatch(5));
    driver.step();
    EXPECT_EQ(step->selectedSwatch(), 2);
    EXPECT_EQ(pulsing(), std::vector<int>{2});
    // The pulse changes the scale, so stopping it halfway without setting the scale back would
    // leave the swatch at a chance size.
    EXPECT_EQ(step->swatch(1)->getScaleX(), POSX()) << "the swatch selected before stops at its own size";
    EXPECT_EQ(step->painter()->getCurrentColour(), (eng::Color4B{152, 206, 86, 255}));

    tapOn(step->lowerArrow());
    driver.advance(0.3);
    EXPECT_EQ(shown(), (std::vector<int>{4, 5, 6}));
    EXPECT_TRUE(pulsing().empty()) << "the selected swatch is on the hidden page";
    EXPECT_EQ(step->lowerArrow()->getOpacity(), 150);
    EXPECT_EQ(step->upperArrow()->getOpacity(), 255);

    tapOn(step->upperArrow());
    driver.advance(0.3);
    EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(pulsing(), std::vector<int>{2}) << "paging back makes the selected swatch pulse again";

    // Swatch 2 is still the selected one here, so the page turns without a pulse until swatch 4 is
    // tapped.
    tapOn(step->lowerArrow());
    driver.advance(0.3);
    tapOn(step->swatch(4));
    driver.step();
    EXPECT_EQ(step->selectedSwatch(), 4);
    EXPECT_EQ(pulsing(), std::vector<int>{4});
    EXPECT_EQ(step->painter()->getCurrentColour(), (eng::Color4B{251, 247, 104, 255}));
}

// ---- step 5: the Next button -------------------------------------------------------------------------

TEST_F(KitchenCandyTest, NextShowsOnTheHundredthMoveOverTheBodyHoweverLittleIsPainted) {
    Phase8* kitchen = showKitchen(5);
    KitchenColouring* step = colouring();
    ASSERT_NE(step, nullptr);
    eng::Vec2 middle = onBody(step, 0.5f, 0.5f);
    eng::Vec2 beside = onScreen(kitchen, {760, 100});
    // The touch down is not a move: the 99 moves that follow must give a count of exactly 99.
    driver.touchDown(middle);
    driver.step();
    // Moves of half a unit count, but paint nothing.
    for (int move = 1; move <= 99; ++move) {
        // The offset alternates between 0.5 and 0, so every event is at a new place while the
        // finger stays within half a unit of the middle.
        driver.touchMove(middle + eng::Vec2(move % 2 ? 0.5f : 0, 0));
        driver.step();
    }
    EXPECT_EQ(step->strokeCount(), 99);
    EXPECT_FALSE(step->nextButton()->isVisible());
    EXPECT_EQ(kitchen->hintLayer()->hand()->getOpacity(), 0)
        << "the first move over the candy hides the hint";
    // The fill is looked up by whole cells in the painter's own space, so the screen point is
    // converted and then cut to integers. An alpha of 0 means the cell has no paint.
    eng::Vec2 cell = step->painter()->convertToNodeSpace(middle);
    EXPECT_EQ(step->painter()->fillColourAt(static_cast<int>(cell.x), static_cast<int>(cell.y)).a, 0)
        << "nothing is painted yet";

    // The finger stays down and only leaves the body, which shows that the place of a move decides
    // whether it counts, not the touch it belongs to.
    driver.touchMove(beside);
    driver.step();
    EXPECT_EQ(step->strokeCount(), 99) << "a move beside the candy does not count";
    EXPECT_FALSE(step->nextButton()->isVisible());
    // Coming back over the body is the hundredth counted move, and the button shows on that very
    // move.
    driver.touchMove(middle);
    driver.step();
    EXPECT_EQ(step->strokeCount(), 100);
    EXPECT_TRUE(step->nextButton()->isVisible());
    driver.touchUp(middle);
}

// ---- the saved picture -------------------------------------------------------------------------------

TEST_F(KitchenCandyTest, TheSavedPictureIsTheWholeWindowWithAlphaThePaintAndNoStick) {
    showKitchen(5, /*flavour*/ 4);
    KitchenColouring* step = colouring();
    ASSERT_NE(step, nullptr);
    paintMiddle(step, 2);
    // The first point lies inside the painted bands. The second, at 0.8 of the height, is well
    // above the highest band at 0.56, so it keeps the flavour's tint.
    eng::Vec2 painted = bodyPoint(step, 0.5f, 0.5f);
    eng::Vec2 unpainted = bodyPoint(step, 0.5f, 0.8f);
    // The point is on the stick's own x and 60 units under the body, where the stick would appear
    // if it were drawn into the picture.
    eng::Vec2 stickBelowTheBody = {step->stick()->getPositionX(),
                                   step->candyBody()->getBoundingBox().minY() - 60};
    saveAndOpenDecoration(step);

    ASSERT_TRUE(std::filesystem::exists(candyPath()));
    // No half-written file may stay behind beside the finished picture.
    EXPECT_FALSE(std::filesystem::exists(candyPath() + ".partial"));
    // The file itself is decoded again, so these checks cover what reached the disk and not what
    // the next step holds in memory.
    std::shared_ptr<eng::DecodedPicture> saved = eng::decodePicture(candyPath());
    ASSERT_FALSE(saved->rgba.empty());
    EXPECT_EQ(saved->width, 768);
    EXPECT_EQ(saved->height, 1024);
    const uint8_t* rgba = saved->rgba.data();
    EXPECT_EQ(pixelAt(rgba, {5, 5}).a, 0) << "a transparent background";
    EXPECT_EQ(pixelAt(rgba, stickBelowTheBody).a, 0) << "no stick in the picture";
    EXPECT_TRUE(near(pixelAt(rgba, painted), {152, 206, 86, 255})) << "the green paint";
    eng::Color4B flavour = pixelAt(rgba, unpainted);
    // The tint is checked by ranges, not by an exact colour: full alpha, strong red and little
    // blue make yellow, whatever the shading of the candy picture at this point.
    EXPECT_EQ(flavour.a, 255);
    EXPECT_GT(flavour.r, 200) << "the banana tint where nothing was painted";
    EXPECT_LT(flavour.b, 130) << "the banana tint where nothing was painted";

    KitchenDecoration* next = decoration();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->showsCandyFromMemory());
    // The texture's path shows that step 6 loaded the saved file and did not fall back on the
    // candy in memory.
    EXPECT_EQ(next->savedPicture()->getTexture()->getPath(), candyPath());
    EXPECT_TRUE(next->stick()->isVisible());
    const auto& candy = next->candyLayer()->getChildren();
    // Gives a node's index among the candy layer's children; a node that is not among them gets
    // the number of children.
    auto order = [&](const eng::Node* node) {
        return std::find_if(candy.begin(), candy.end(),
                            [&](const auto& child) { return child.get() == node; }) -
               candy.begin();
    };
    EXPECT_LT(order(next->stick()), order(next->savedPicture())) << "the stick stands under the picture";
}

TEST_F(KitchenCandyTest, ASecondVisitShowsItsOwnNewPicture) {
    // Both visits save under the same name. If the second still showed the first picture, for
    // instance from a texture kept under that path, it would give a red of 152 where 206 is
    // expected, far beyond the tolerance of 8.
    for (auto [swatch, colour] :
         {std::pair{2, eng::Color4B{152, 206, 86, 255}}, std::pair{3, eng::Color4B{206, 100, 59, 255}}}) {
        SCOPED_TRACE("swatch " + std::to_string(swatch));
        showKitchen(5);
        KitchenColouring* step = colouring();
        ASSERT_NE(step, nullptr);
        paintMiddle(step, swatch);
        // The point is taken while the colouring step is still open, from the same layout that
        // goes into the picture.
        eng::Vec2 painted = bodyPoint(step, 0.5f, 0.5f);
        saveAndOpenDecoration(step);
        KitchenDecoration* next = decoration();
        ASSERT_NE(next, nullptr);
        const uint8_t* shown = next->savedPicture()->getTexture()->pixels();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(near(pixelAt(shown, painted), colour));
    }
}

// Links planted in the data folder, where the picture used to be written first or at its own name, to
// another file: the save leaves that file as it was and puts a picture of its own in place.
TEST_F(KitchenCandyTest, LinksPlantedInTheDataFolderAreNeverWrittenThrough) {
    // Each round plants one link: at the name with .partial, at the picture's own name, then at
    // the name with .tmp.
    for (const std::string& planted : {candyPath() + ".partial", candyPath(), candyPath() + ".tmp"}) {
        SCOPED_TRACE(planted);
        std::string target = driver.dataDir() + "/someone else's file";
        const std::string kept = "not a picture, and it must stay so\n";
        // The picture of the round before is removed, so the one found later must come from this
        // visit.
        std::filesystem::remove(candyPath());
        // Creating a link fails if its name is taken, so the name is freed first. Removing a link
        // takes away the link and leaves the file it points to.
        std::filesystem::remove(planted);
        { std::ofstream(target, std::ios::binary) << kept; }
        std::filesystem::create_symlink(target, planted);

        showKitchen(5);
        KitchenColouring* step = colouring();
        ASSERT_NE(step, nullptr);
        paintMiddle(step, 2);
        eng::Vec2 painted = bodyPoint(step, 0.5f, 0.5f);
        saveAndOpenDecoration(step);

        std::ifstream in(target, std::ios::binary);
        // The whole file is compared, so a shortened or lengthened file fails as well as a changed
        // one.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kept);
        // symlink_status looks at the name itself. A plain status call would follow a link and
        // report its target, which is a regular file too.
        EXPECT_EQ(std::filesystem::symlink_status(candyPath()).type(), std::filesystem::file_type::regular);
        KitchenDecoration* next = decoration();
        ASSERT_NE(next, nullptr);
        EXPECT_FALSE(next->showsCandyFromMemory()) << "the picture was saved";
        std::shared_ptr<eng::DecodedPicture> saved = eng::decodePicture(candyPath());
        ASSERT_FALSE(saved->rgba.empty());
        EXPECT_TRUE(near(pixelAt(saved->rgba.data(), painted), {152, 206, 86, 255}));
        const uint8_t* shown = next->savedPicture()->getTexture()->pixels();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(near(pixelAt(shown, painted), {152, 206, 86, 255}))
            << "the next step shows the new picture";
        // Clears this round's link before the next name is tried. In the second round this name is
        // the picture itself, which is no longer needed.
        std::filesystem::remove(planted);
    }
}

TEST_F(KitchenCandyTest, AnUnwritableFolderStillOpensStepSixWithThisVisitsCandy) {
    // An earlier visit's picture, all blue, and a folder that takes no new file.
    std::vector<uint8_t> blue(static_cast<size_t>(768) * 1024 * 4);
    // Only the blue and alpha bytes of each pixel are set; the vector starts at zero, so every
    // pixel becomes (0, 0, 255, 255).
    for (size_t i = 0; i < blue.size(); i += 4)
        blue[i + 2] = blue[i + 3] = 255;
    // The old picture has to be written before the limit is in force, or it could not be saved
    // either.
    ASSERT_TRUE(eng::savePng(candyPath(), blue.data(), 768, 1024));

    showKitchen(5);
    KitchenColouring* step = colouring();
    ASSERT_NE(step, nullptr);
    paintMiddle(step, 3);
    eng::Vec2 painted = bodyPoint(step, 0.5f, 0.5f);
    // Earlier lines are dropped, so the count below covers only what is logged from here on.
    logLines.clear();
    {
        // The limit lasts for this block only, which holds the save and the opening of step 6;
        // everything after it can write files again.
        DiskThatTakesNoFile full;
        saveAndOpenDecoration(step);
    }

    KitchenDecoration* next = decoration();
    ASSERT_NE(next, nullptr) << "step 6 opens all the same";
    EXPECT_TRUE(next->showsCandyFromMemory());
    const uint8_t* shown = next->savedPicture()->getTexture()->pixels();
    ASSERT_NE(shown, nullptr);
    // The old picture would give (0, 0, 255) here, so a step that loaded the file still on the
    // disk would fail in all three colours.
    EXPECT_TRUE(near(pixelAt(shown, painted), {206, 100, 59, 255})) << "this visit's paint, not the old blue";
    int lines = 0;
    for (const std::string& line : logLines)
        lines += line.find(kCandyPictureFile) != std::string::npos;
    EXPECT_EQ(lines, 1) << "the log says why, once";
    // The failed save must not hold back the progress: the counter moves on to step 6 as it does
    // after a good one.
    EXPECT_EQ(Phs8_View_Counter, 6);
}

// ---- step 6 ------------------------------------------------------------------------------------------

TEST_F(KitchenCandyTest, StepSixOpensWithTheCategoriesAndSpeaks) {
    // showKitchen is not used, as it would run 2.1 s at once and this test looks at the first
    // second.
    Phs8_View_Counter = 6;
    show<Phase8>(Phase8::createScene());
    KitchenDecoration* step = decoration();
    ASSERT_NE(step, nullptr);
    advanceTo(1.0);
    EXPECT_AT(lastStart("This looks delicious.mp3"), 0.5);
    for (int kind = 1; kind <= KitchenDecoration::kKindCount; ++kind)
        EXPECT_FALSE(step->facePart(kind)->isVisible());
    EXPECT_LT(step->itemPanel()->getBoundingBox().maxX(), 0) << "the item panel waits outside";
    // Kind 0 means that no category has been opened yet; the kinds themselves start at 1.
    EXPECT_EQ(step->currentKind(), 0);
    EXPECT_TRUE(runningLayer<Phase8>()->levelButton()->isVisible());
}

TEST_F(KitchenCandyTest, TheSameItemAgainTakesItOffAndPutsItBackPraisingEverySecondTime) {
    showKitchen(6);
    KitchenDecoration* step = decoration();
    ASSERT_NE(step, nullptr);
    tapOn(step->categoryButton(1));
    EXPECT_FALSE(deliveryEnabled()) << "a panel change holds touches";
    // The hold is pinned from both sides: touches are still off at 0.45 s and on again at 0.55 s.
    driver.advance(0.45);
    EXPECT_FALSE(deliveryEnabled());
    driver.advance(0.1);
    ASSERT_TRUE(deliveryEnabled());
    EXPECT_EQ(step->currentKind(), 1);
    EXPECT_EQ(step->item(1)->getFileName(), KitchenDecoration::itemPicture(1, 1));

    struct Tap {
        int item;
        bool shown;
        int praise; // praise voices after the tap
        int bursts; // small bursts after the tap
    };
    // The totals add up from row to row. Bursts rise each time an item is put on, while praise
    // comes with the first and third time of the same item and with a change of item. Taking an
    // item off leaves both as they were.
    const Tap taps[] = {
        {3, true, 1, 1},  // put on
        {3, false, 1, 1}, // off
        {3, true, 1, 2},  // on again, no praise
        {3, false, 1, 2}, // off
        {3, true, 2, 3},  // on again, praise
        {4, true, 3, 4},  // another item always praises
        {4, false, 3, 4}, // off
        {4, true, 3, 5},  // on again: the count starts anew, no praise
    };
    // Sounds played before the table starts are taken out by subtracting these counts.
    int praise = praiseCount(), bursts = timesPlayed("particle 1.mp3");
    for (const Tap& tap : taps) {
        SCOPED_TRACE("item " + std::to_string(tap.item) + (tap.shown ? " on" : " off"));
        tapOn(step->item(tap.item));
        driver.step();
        EXPECT_FALSE(deliveryEnabled());
        // Together with the single step, 0.25 s carries the clock past the 0.2 s hold, so the next
        // row's tap is delivered.
        driver.advance(0.25);
        ASSERT_TRUE(deliveryEnabled()) << "0.2 s after an item";
        EXPECT_EQ(step->facePart(1)->isVisible(), tap.shown);
        EXPECT_EQ(praiseCount() - praise, tap.praise);
        EXPECT_EQ(timesPlayed("particle 1.mp3") - bursts, tap.bursts);
    }
    // The last row put item 4 on again, so the face must show its picture and the step must
    // remember it as chosen.
    EXPECT_EQ(step->facePart(1)->getFileName(), KitchenDecoration::facePartPicture(1, 4));
    EXPECT_EQ(step->chosenItem(1), 4);
    EXPECT_EQ(step->facePart(1)->getPosition(), (eng::Vec2{498 * POSX(), 652 * POSY() - I5_Width}));
}

TEST_F(KitchenCandyTest, ItemPagesAndTheCloseButton) {
    showKitchen(6);
    KitchenDecoration* step = decoration();
    ASSERT_NE(step, nullptr);
    tapOn(step->categoryButton(3));
    driver.advance(0.6);
    EXPECT_EQ(step->item(2)->getFileName(), KitchenDecoration::itemPicture(3, 2));
    // Panels slide sideways: the one in use has its middle right of the left screen edge, while
    // the waiting one lies wholly left of it. The two swap places when a category opens or the
    // item panel closes.
    EXPECT_GT(step->itemPanel()->getBoundingBox().midX(), 0) << "the item panel is on the screen";
    EXPECT_LT(step->categoryPanel()->getBoundingBox().maxX(), 0);

    tapOn(step->lowerArrow());
    driver.advance(0.55);
    // As with the swatches, items of the other page have a scale of zero. Item 3 belongs to the
    // first page and item 8 to the second.
    EXPECT_EQ(step->item(3)->getScaleX(), 0);
    EXPECT_EQ(step->item(8)->getScaleX(), 1);
    tapOn(step->item(8));
    driver.advance(0.3);
    EXPECT_EQ(step->chosenItem(3), 8);
    EXPECT_TRUE(step->facePart(3)->isVisible());

    tapOn(step->closeButton());
    driver.advance(0.6);
    EXPECT_LT(step->itemPanel()->getBoundingBox().maxX(), 0);
    EXPECT_GT(step->categoryPanel()->getBoundingBox().midX(), 0);
}

TEST_F(KitchenCandyTest, TheKitchenCelebratesOnceWhenEveryKindHasAnItem) {
    Phase8* kitchen = showKitchen(6);
    KitchenDecoration* step = decoration();
    ASSERT_NE(step, nullptr);
    // Taps an item, first opening its category if another kind is current. An item panel still on
    // the screen is closed before that, as the category buttons are out of reach behind it. No
    // time passes after the last tap, so the caller can note its moment and must then let the hold
    // run out.
    auto putOn = [&](int kind, int item) {
        if (step->currentKind() != kind) {
            if (step->itemPanel()->getBoundingBox().midX() > 0) {
                tapOn(step->closeButton());
                driver.advance(0.6);
            }
            tapOn(step->categoryButton(kind));
            driver.advance(0.6);
        }
        tapOn(step->item(item));
    };
    // Three of the four kinds are not enough: the celebration sound must still be at zero after
    // this loop.
    for (int kind = 1; kind <= 3; ++kind) {
        putOn(kind, kind);
        driver.advance(0.3);
    }
    EXPECT_EQ(timesPlayed("particle.mp3"), 0);
    putOn(4, 2);
    // The celebration is timed from the tap on the fourth kind's item, so the clock is read before
    // anything advances.
    double fourth = driver.time();
    driver.advance(0.3);
    EXPECT_TRUE(step->isCompleted());
    EXPECT_EQ(timesPlayed("particle.mp3"), 1);
    // At 0.3 s the ordinary hold of 0.2 s is over, so it is the celebration that still keeps
    // touches off.
    EXPECT_FALSE(deliveryEnabled()) << "touches wait for the celebration";
    advanceTo(fourth + 1.9);
    EXPECT_FALSE(deliveryEnabled());
    // Off at 1.9 s and on at 2.1 s puts the end of the celebration's hold at about 2.0 s after the
    // tap.
    advanceTo(fourth + 2.1);
    EXPECT_TRUE(deliveryEnabled());
    EXPECT_EQ(kitchen->levelButton()->getTag(), 0);
    EXPECT_NE(kitchen->levelButton()->getActionByTag(kScaleInOutEffectTag), nullptr)
        << "the level button pulses";

    // Decorating goes on, without a second celebration.
    int praise = praiseCount();
    // Kind 2 wears item 2 so far, so item 5 is a change and earns the one praise counted below.
    // The second call takes it off, and the third puts it on again without praise.
    putOn(2, 5);
    driver.advance(0.3);
    putOn(2, 5);
    driver.advance(0.3);
    putOn(2, 5);
    // The wait is longer than the 2 s hold of a celebration, so touches being on afterwards does
    // not depend on catching the right moment.
    driver.advance(3.0);
    EXPECT_EQ(timesPlayed("particle.mp3"), 1);
    EXPECT_EQ(praiseCount() - praise, 1);
    EXPECT_TRUE(deliveryEnabled());
}

} // namespace
} // namespace game
