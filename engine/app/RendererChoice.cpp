/*
 * Gathers facts for choosing a renderer: from a GL driver's name, the device folder and SDL's
 * hint. The checks share no state; the folder check needs no window, while the driver name can
 * only be read from a renderer that exists.
 */
#include "engine/app/RendererChoice.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstring>

#ifdef __linux__
#include <dirent.h>
#include <unistd.h>
#endif

namespace eng {

namespace {
bool startsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}
} // namespace

bool namesSoftwareRasteriser(const char* glRendererName) {
    if (!glRendererName)
        return false;
    // Matches anywhere in the name, since drivers add details: "llvmpipe (LLVM 15.0.6, 256 bits)"
    // still counts.
    std::string name = glRendererName;
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (name.find(software) != std::string::npos)
            return true;
    return false;
}

bool hasGraphicsDevice(const char* deviceFolder) {
#ifdef __linux__
    std::string folder = deviceFolder;
    for (const char* vendorNode : {"/nvidiactl", "/nvidia0"})
        if (access((folder + vendorNode).c_str(), F_OK) == 0)
            return true;
    // With no vendor node, a missing dri folder means no device, and so does one without card or
    // renderD entries.
    DIR* dri = opendir((folder + "/dri").c_str());
    if (!dri)
        return false;
    bool found = false;
    while (const dirent* entry = readdir(dri))
        if (startsWith(entry->d_name, "card") || startsWith(entry->d_name, "renderD")) {
            found = true;
            break;
        }
    closedir(dri);
    return found;
#else
    (void)deviceFolder;
    return true;
#endif
}

std::string glDriverName(SDL_Renderer* renderer) {
    // The prefix admits SDL's "opengl", "opengles" and "opengles2" alike.
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        !startsWith(info.name, "opengl"))
        return "";
    // The renderer's GL context is the current one right after it is made.
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    // Asking SDL for the function spares linking against a GL library.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

bool rendererNamedByUser() {
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    // An empty hint counts as no choice.
    return named && *named;
}

} // namespace eng
