# The browser build's program: lollyvale.js and lollyvale.wasm, loaded by the page of web/ (the site
# itself is put together by scripts/build-web.sh). One thread, a heap that grows, the file system
# with the browser's storage under it, WebGL for SDL's renderer.
set_target_properties(lollyvale PROPERTIES SUFFIX ".js")
target_link_options(lollyvale PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXIT_RUNTIME=0 -sINVOKE_RUN=0
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','callMain','ccall','addRunDependency','removeRunDependency']"
  -sMAX_WEBGL_VERSION=2 -sENVIRONMENT=web
  # SDL's sound asks for these from the script library by name.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/library-functions.json)
