# The browser build's libraries: SDL2 and its satellites, freetype and pugixml built for WebAssembly
# by scripts/build-web-deps.sh into LV_WEB_PREFIX, linked as static libraries by their full paths
# (emscripten's own SDL port would be downloaded while building). The targets carry the names the
# desktop build's packages give them, so the engine and the game link the same way in both.
set(LV_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "The libraries built for the browser")
set(lib ${LV_WEB_PREFIX}/lib)
foreach(file libSDL2_ttf.a libfreetype.a libSDL2_mixer.a libSDL2_image.a libSDL2.a libpugixml.a)
  if(NOT EXISTS ${lib}/${file})
    message(FATAL_ERROR "${lib}/${file} is missing: run scripts/build-web-deps.sh")
  endif()
endforeach()
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 SYSTEM INTERFACE ${LV_WEB_PREFIX}/include/SDL2 ${LV_WEB_PREFIX}/include)
target_link_libraries(PkgConfig::SDL2 INTERFACE ${lib}/libSDL2_ttf.a ${lib}/libfreetype.a ${lib}/libSDL2_mixer.a
                                                ${lib}/libSDL2_image.a ${lib}/libSDL2.a)
set(SDL2_LATER_INCLUDE_DIRS ${LV_WEB_PREFIX}/include/SDL2)
# The page draws with WebGL: the processor's composition with pixman is left out (render/BrowserCanvas.cpp).
add_library(PkgConfig::PIXMAN INTERFACE IMPORTED)
target_include_directories(PkgConfig::PIXMAN SYSTEM INTERFACE ${LV_WEB_PREFIX}/include/pixman-1)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${LV_WEB_PREFIX}/include)
add_library(Threads::Threads INTERFACE IMPORTED) # no threads in the page
set(PUGIXML_LIB ${lib}/libpugixml.a)
# The page's bits of script (EM_ASM) use '$' names and empty argument lists.
add_compile_options(-Wno-dollar-in-identifier-extension -Wno-gnu-zero-variadic-macro-arguments)
