/*
 * Checks that the game's global variables have their start values when the process begins and get
 * them back from resetGameStateToProcessStart. One helper lists the expected values and another
 * overwrites the same variables; the test checks, overwrites, resets and checks again. The first
 * check holds only if tests run earlier in the same process have cleaned up after themselves.
 */
#include "game/app/GameState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace game {
namespace {

// Takes the array by reference, so its length is deduced and every element is compared. The
// expected value must have exactly the element type: false for a bool array, 0 for an int array.
template <typename T, size_t N> bool allEqual(const T (&values)[N], T expected) {
    return std::all_of(std::begin(values), std::end(values), [&](T value) { return value == expected; });
}

void expectProcessStartValues() {
    // Not everything starts at zero: the sound switches, the turn, the small dice number and three
    // of the Phs7 and Phs8 values start at 1.
    EXPECT_EQ(music, 1);
    EXPECT_EQ(effects, 1);
    EXPECT_FALSE(isIphone5);
    EXPECT_EQ(I5_Width, 0);
    EXPECT_EQ(Which_Char_Turn, 1);
    EXPECT_TRUE(allEqual(Char1_Dice_Counter, 0));
    EXPECT_TRUE(allEqual(Char2_Dice_Counter, 0));
    EXPECT_TRUE(allEqual(IsView_Selected, 0));
    EXPECT_TRUE(allEqual(Ls_Nunmber_Done, false));
    EXPECT_EQ(Which_Level, 0);
    EXPECT_EQ(Ls_Dice_Counter, 0);
    EXPECT_EQ(Ls_Small_Dice_Number, 1);
    EXPECT_EQ(Random_Dice_Number_Char1, 0);
    EXPECT_FALSE(Is_Char_Popup);
    EXPECT_FALSE(isLevelScreen);
    EXPECT_EQ(Phs1_Which_Item, 0);
    EXPECT_EQ(Phs3_View_Counter, 0);
    EXPECT_EQ(Phs4_View_Counter, 0);
    EXPECT_EQ(Phs2_View_Counter, 0);
    EXPECT_EQ(Phs7_View_Counter, 1);
    EXPECT_EQ(Phs8_View_Counter, 1);
    EXPECT_EQ(Phs8_Which_Fruit_Flavor, 1);
}

// Each value here differs from its start value, so a variable that the reset forgets fails the
// second check. A new global needs a line both here and in expectProcessStartValues.
void changeEverything() {
    music = effects = 0;
    isIphone5 = true;
    I5_Width = 132;
    Which_Char_Turn = 2;
    std::fill(std::begin(Char1_Dice_Counter), std::end(Char1_Dice_Counter), 7);
    std::fill(std::begin(Char2_Dice_Counter), std::end(Char2_Dice_Counter), 8);
    std::fill(std::begin(IsView_Selected), std::end(IsView_Selected), 1);
    std::fill(std::begin(Ls_Nunmber_Done), std::end(Ls_Nunmber_Done), true);
    Which_Level = 7;
    Ls_Dice_Counter = Ls_Small_Dice_Number = 121;
    Random_Dice_Number_Char1 = 6;
    Is_Char_Popup = isLevelScreen = true;
    Phs1_Which_Item = Phs3_View_Counter = Phs4_View_Counter = Phs2_View_Counter = 5;
    Phs7_View_Counter = Phs8_View_Counter = Phs8_Which_Fruit_Flavor = 5;
}

// Every start of the process is a new game with both figures off the board.
TEST(GameState, StartsAndResetsToTheValuesOfANewProcess) {
    {
        SCOPED_TRACE("as the process started (a test before this one left the shared state changed?)");
        expectProcessStartValues();
    }
    changeEverything();
    resetGameStateToProcessStart();
    SCOPED_TRACE("after resetGameStateToProcessStart");
    expectProcessStartValues();
}

} // namespace
} // namespace game
