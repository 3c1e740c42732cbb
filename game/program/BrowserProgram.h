#pragma once
// BrowserProgram: the lollyvale program in a web page. The page has put the splash's part of the pack
// into its file system and loaded the kept files from the browser's storage before it starts the
// program (the other parts, the fonts and the privacy page follow); the program starts the game and
// returns, and the page's frames run it.
//
// Its arguments come from the page's address: "?autoplay" lets the game play itself (with the frame
// times and the memory reported in the page, window.lollyvaleStats), "?seed=N" fixes the random
// numbers, "?language=CODE" chooses the language as the desktop's --language does (else the browser's
// languages choose it as the desktop's locale does: Module._lollyvaleChooseLanguage, asked by the page
// before it starts the program, so that each part of the pack comes with that language's files and
// the program starts with them as --language). The page is told of each scene shown, of where the board's
// figures stand and of the switches (window.lollyvale.scenes, .board and .switches), for its own measures and
// its tests. In the page the music and voice switches are kept with the settings, so that a child who
// switched the music off finds it off again after a reload. For the browser test, the page may also write a
// candy picture as the kitchen writes it (Module._lollyvaleWriteTestCandy(width, height)).
namespace game {

// Starts the game in the page; returns the exit code of a start that failed, else 0 at once.
int runBrowserProgram(int argc, const char* const* argv);

} // namespace game
