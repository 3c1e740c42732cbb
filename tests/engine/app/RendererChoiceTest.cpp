// Which renderer a window draws on: SDL's software one wherever GL would draw on the processor anyway.
#include "engine/app/RendererChoice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace eng {
namespace {

TEST(RendererChoice, SoftwareGlDriversAreKnownByTheirNames) {
    struct Case {
        const char* name;
        bool software;
    };
    // The AMD name also contains "LLVM", and hardware names also contain "Mesa", so neither word
    // may decide. An empty or null name counts as not software.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI swrast", true},
        {"Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(namesSoftwareRasteriser(c.name), c.software) << (c.name ? c.name : "(none)");
}

#ifdef __linux__
// A temporary folder stands in for the device folder, so the result does not depend on the machine
// running the test.
TEST(RendererChoice, AGraphicsDeviceIsADrmNodeOrAVendorsControlNode) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("lv-devices-" + std::to_string(::getpid()));
    struct Case {
        std::vector<std::string> files;
        bool device;
    };
    // The by-path case has a dri folder and a name containing "card", but no card or render node
    // directly inside dri, so it does not count.
    const Case cases[] = {
        {{}, false},           {{"null", "zero"}, false},  {{"dri/by-path/pci-0000:00:02.0-card"}, false},
        {{"dri/card0"}, true}, {{"dri/renderD128"}, true}, {{"nvidiactl"}, true},
    };
    for (const Case& c : cases) {
        // Starting from an empty folder keeps nodes of the case before from being found.
        fs::remove_all(root);
        fs::create_directories(root);
        for (const std::string& file : c.files) {
            fs::create_directories((root / file).parent_path());
            // These are ordinary files, so a node must be recognised by its name and not by its
            // file type.
            std::ofstream(root / file).put('\n');
        }
        EXPECT_EQ(hasGraphicsDevice(root.c_str()), c.device) << (c.files.empty() ? "(empty)" : c.files[0]);
    }
    fs::remove_all(root);
}
#endif

} // namespace
} // namespace eng
