// The lollyvale program: until the game's scenes exist, it opens the engine's demo in a window.
#include "engine/app/Demo.h"
#include "engine/app/DesktopApp.h"
#include "engine/app/Engine.h"
#include "engine/audio/MixerAudio.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char* kUsage = "usage: lollyvale [--assets DIR] [--software-renderer] [--letterbox] [--fullscreen]\n"
                     "                 [--frames N]\n"
                     "  --assets DIR         the asset pack (default: the pack built beside the program)\n"
                     "  --software-renderer  draw without the GPU, for old machines\n"
                     "  --letterbox          keep the 3:4 picture with borders instead of stretching it\n"
                     "  --fullscreen         start in full screen (F11 switches)\n"
                     "  --frames N           quit after N frames\n";

struct Arguments {
    std::string assetDir;
    eng::DesktopOptions desktop;
};

// False (after a message) when the command line is not understood; `exitCode` says how to leave.
bool parseArguments(int argc, char** argv, Arguments& out, int& exitCode) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            exitCode = 0;
            return false;
        } else if (arg == "--assets" && hasValue) {
            out.assetDir = argv[++i];
        } else if (arg == "--software-renderer") {
            out.desktop.softwareRenderer = true;
        } else if (arg == "--letterbox") {
            out.desktop.letterbox = true;
        } else if (arg == "--fullscreen") {
            out.desktop.fullscreen = true;
        } else if (arg == "--frames" && hasValue) {
            char* end = nullptr;
            long frames = std::strtol(argv[++i], &end, 10);
            if (!end || *end != '\0' || frames <= 0 || frames > 100000000) {
                std::fprintf(stderr, "lollyvale: --frames needs a positive whole number\n%s", kUsage);
                exitCode = 2;
                return false;
            }
            out.desktop.maxFrames = static_cast<int>(frames);
        } else {
            std::fprintf(stderr, "lollyvale: unknown or incomplete option '%s'\n%s", arg.c_str(), kUsage);
            exitCode = 2;
            return false;
        }
    }
    return true;
}

std::string defaultAssetDir() {
    char* base = SDL_GetBasePath();
    std::string dir = base ? std::string(base) + "assets" : "assets";
    SDL_free(base);
    return dir;
}

std::string writableFolder() {
    char* pref = SDL_GetPrefPath("Lollyvale", "Lollyvale");
    std::string dir = pref ? pref : "";
    SDL_free(pref);
    if (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    if (dir.empty())
        std::fputs("lollyvale: no writable folder; settings and pictures are kept in memory only\n", stderr);
    return dir;
}

} // namespace

int main(int argc, char** argv) {
    Arguments args;
    int exitCode = 0;
    if (!parseArguments(argc, argv, args, exitCode))
        return exitCode;
    eng::EngineConfig config;
    config.assetDir = args.assetDir.empty() ? defaultAssetDir() : args.assetDir;
    config.dataDir = writableFolder();
    config.seedFromOs = true;
    eng::Engine engine(std::move(config));
    engine.setAudio(eng::createSystemAudio());
    eng::DemoApplication demo;
    return eng::DesktopApp(demo, args.desktop).run();
}
