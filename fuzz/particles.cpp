// Particle definitions: any bytes give a definition or an error, never a crash.
#include "engine/render/ParticleSystem.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::ParticleDef def;
    std::string error;
    eng::ParticleDef::parse(std::string(reinterpret_cast<const char*>(data), size), def, error);
    return 0;
}
