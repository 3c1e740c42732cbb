// The lollyvale program: until the game's scenes exist, it opens the engine's demo.
#include <cstdio>

int main() {
    std::puts("lollyvale: the game is being built; nothing to show yet");
    return 0;
}
