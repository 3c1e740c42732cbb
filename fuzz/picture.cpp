// Pictures: any bytes as a picture file give a texture or the placeholder, never a crash.
#include "FuzzInput.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::log::setLevel(eng::LogLevel::Off);
    std::string path = fuzzing::writeInput(data, size, ".png");
    eng::Ptr<eng::Texture> texture = eng::Texture::createFromFile(path);
    if (texture)
        (void)texture->getPixelsWide();
    return 0;
}
