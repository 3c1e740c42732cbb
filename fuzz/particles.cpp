// Particle files: any bytes as a particle file, read as the game reads it (within its bound), give a
// definition or an error, never a crash.
#include "FuzzInput.h"
#include "engine/core/FileRead.h"
#include "engine/render/ParticleSystem.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = fuzzing::writeInput(data, size, ".plist");
    std::string text, error;
    if (!eng::readOutsideFile(path, eng::FileKind::Particles, text, error))
        return 0;
    eng::ParticleDef def;
    eng::ParticleDef::parse(text, def, error);
    return 0;
}
