// The settings file: any bytes give the defaults or the stored values, never a crash.
#include "FuzzInput.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

#include <filesystem>

// The store's constructor does the parsing; each typed getter then looks up one key in whatever
// was accepted. The process id in the folder name keeps parallel runs apart.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::log::setLevel(eng::LogLevel::Off);
    std::string folder = "/tmp/lollyvale-fuzz-settings-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    if (std::FILE* f = std::fopen((folder + "/settings.json").c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    eng::SettingsStore store(folder);
    (void)store.getInt("SpineResetData");
    (void)store.getString("1000");
    (void)store.getFloat("Scale_Ratio");
    (void)store.getBool("SpineDataFlag_Cat.atlas");
    // Clears the input and any copy set aside by keepDamagedFile(), so each run starts with an
    // empty folder.
    std::filesystem::remove_all(folder);
    return 0;
}
