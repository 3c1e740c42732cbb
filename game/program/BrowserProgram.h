#pragma once
// BrowserProgram: the lollyvale program in a web page. The page has put the pack, the fonts and the
// privacy page into its file system and loaded the kept files from the browser's storage before it
// starts the program; the program starts the game and returns, and the page's frames run it.
//
// Its arguments come from the page's address: "?autoplay" lets the game play itself (with the frame
// times and the memory reported in the page, window.lollyvaleStats), "?seed=N" fixes the random
// numbers. The page is told of each scene shown, of where the board's figures stand and of the
// switches (window.lollyvale.scenes, .board and .switches), for its own measures and its tests. In the page
// the music and voice switches are kept with the settings, so that a child who switched the music off finds
// it off again after a reload.
namespace game {

// Starts the game in the page; returns the exit code of a start that failed, else 0 at once.
int runBrowserProgram(int argc, const char* const* argv);

} // namespace game
