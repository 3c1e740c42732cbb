#pragma once
// Which renderer draws the window. Where the graphics driver itself draws in software (no graphics
// card, a virtual display, a machine whose driver is missing), SDL's own software renderer is the
// faster one for this kind of picture: it costs about a fifth of the processor time and half the
// memory of a software GL, and it starts without loading one. A user who names a renderer through
// SDL_RENDER_DRIVER keeps it.
#include <string>

struct SDL_Renderer;

namespace eng {

// True for the name a GL driver gives itself when it draws on the processor (Mesa's llvmpipe,
// softpipe and swrast, and the generic "Software Rasterizer").
bool namesSoftwareRasteriser(const char* glRendererName);

// True where the device folder (normally /dev) holds a graphics device: a DRM node (dri/card*,
// dri/renderD*) or a vendor driver's control node. Without one, GL can only draw in software.
// Away from Linux there is no such folder to look at, and a device is taken to be there.
bool hasGraphicsDevice(const char* deviceFolder = "/dev");

// The name the GL driver under an accelerated renderer gives itself ("llvmpipe (LLVM 15.0.6, 256
// bits)"); empty when the renderer does not draw through GL.
std::string glDriverName(SDL_Renderer* renderer);

// True when the user asked SDL for a renderer by name (SDL_RENDER_DRIVER).
bool rendererNamedByUser();

} // namespace eng
