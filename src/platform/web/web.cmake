# The browser page: aha.js + aha.wasm + aha.data beside index.html, the service worker, the
# manifest and its icons, all in ${CMAKE_BINARY_DIR}/page. Included by the top CMakeLists under
# the web preset (emscripten, with the libraries scripts/web_deps built).

set(AHA_PAGE_DIR ${CMAKE_BINARY_DIR}/page)
set(AHA_WEB_SRC ${CMAKE_SOURCE_DIR}/src/platform/web)
set(AHA_DEJAVU /usr/share/fonts/truetype/dejavu)
if(NOT TARGET emoji_font)
  message(FATAL_ERROR "The page needs the cut colour-emoji font (the whole one is as big as the page may be): "
                      "install fontTools (scripts/setup web)")
endif()
file(GLOB_RECURSE AHA_CONTENT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)

# The page's files sit where the game opens them: content and the cut emoji font under /aha,
# the letters' fonts at the paths Debian installs them to.
set(AHA_WEB_FLAGS
  -fexceptions
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sINVOKE_RUN=0 -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','callMain','addRunDependency','removeRunDependency','lengthBytesUTF8','stringToUTF8','ccall','UTF8ToString']"
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free','_aha_web_set_motion','_aha_web_visibility','_aha_web_back','_aha_web_type','_aha_web_key','_aha_web_locate','_aha_web_pref','_aha_web_state','_aha_web_check']"
  -lidbfs.js
  "SHELL:--js-library ${AHA_WEB_SRC}/aha_library.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/aha/content"
  "SHELL:--preload-file ${AHA_EMOJI_FONT}@${AHA_WEB_EMOJI_FONT}"
  "SHELL:--preload-file ${AHA_DEJAVU}/DejaVuSans.ttf@${AHA_DEJAVU}/DejaVuSans.ttf"
  "SHELL:--preload-file ${AHA_DEJAVU}/DejaVuSans-Bold.ttf@${AHA_DEJAVU}/DejaVuSans-Bold.ttf")
# Emscripten 3.1.6's library has only the experimental coroutine header (see time/tasks.h).
target_compile_options(aha_platform PUBLIC -fexceptions -Wno-deprecated-experimental-coroutine)
target_link_options(aha PRIVATE ${AHA_WEB_FLAGS})
# Freetype's own needs for the colour emoji (PNG pictures); its package does not name them.
find_library(AHA_WEB_PNG NAMES png16 png REQUIRED)
find_library(AHA_WEB_Z NAMES z REQUIRED)
target_link_libraries(aha PRIVATE ${AHA_WEB_PNG} ${AHA_WEB_Z})
set_target_properties(aha PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${AHA_PAGE_DIR} SUFFIX ".js"
  LINK_DEPENDS "${AHA_WEB_SRC}/aha_library.js;${AHA_EMOJI_FONT};${AHA_CONTENT_FILES}")

# The page around the game: copied beside it on every build (the service worker's cache name
# carries the build's stamp so a new build replaces the old files on the phone).
# Runs on every build (it takes a moment): a change to a page file alone must reach the page.
add_custom_target(aha_page ALL
  COMMAND /usr/bin/python3 ${AHA_WEB_SRC}/make_page.py ${AHA_WEB_SRC}/page ${AHA_PAGE_DIR} ${AHA_EMOJI_FONT}
  COMMENT "Laying out the page in ${AHA_PAGE_DIR}")
add_dependencies(aha_page aha)
