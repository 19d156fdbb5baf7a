# The browser build (Emscripten): libraries from the folder scripts/web builds them into,
# exceptions on (the loaders report errors by throwing), and the executable written as
# tight-spot.js/.wasm/.data for our own page. Included by the top-level CMakeLists.txt when
# the toolchain is Emscripten's.

set(TIGHT_SPOT_WEB_PREFIX "" CACHE PATH "Folder holding SDL2, Bullet, SQLite and stb built for the browser")
if(NOT IS_DIRECTORY "${TIGHT_SPOT_WEB_PREFIX}")
  message(FATAL_ERROR "TIGHT_SPOT_WEB_PREFIX must name the libraries' folder: build through scripts/web")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${TIGHT_SPOT_WEB_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${TIGHT_SPOT_WEB_PREFIX})
# Emscripten's own SDL2 package would download its port at build time; ours is built already.
set(SDL2_DIR ${TIGHT_SPOT_WEB_PREFIX}/lib/cmake/SDL2 CACHE PATH "SDL2 built for the browser" FORCE)
# pkg-config answers only from the browser libraries, never with the machine's own paths.
set(ENV{PKG_CONFIG_LIBDIR} ${TIGHT_SPOT_WEB_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/cmake/web/include)
include_directories(SYSTEM ${TIGHT_SPOT_WEB_PREFIX}/include)
# Clang's coroutine notice is about the header above; its typeid notice flags `typeid(*ptr)`,
# which the scene loader means.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine
  -Wno-potentially-evaluated-expression)
add_link_options(-fexceptions)

# The game reads its assets from the packaged file system.
set(TIGHT_SPOT_ASSET_ROOT /assets)

set(TIGHT_SPOT_WEB_PAGE_DIR ${PROJECT_SOURCE_DIR}/web)
set(TIGHT_SPOT_WEB_FONT_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "Folder of the two DejaVu Sans fonts the page packs")

# tight_spot_web_executable(TARGET) links TARGET as the page's game: the assets and the two
# fonts packed into its .data file (the fonts from TIGHT_SPOT_WEB_FONT_DIR, where scripts/web
# cuts them to the characters the game shows), WebGL 2, OpenAL, and IndexedDB for the
# progress store.
function(tight_spot_web_executable target)
  set(fonts ${TIGHT_SPOT_WEB_FONT_DIR})
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sEXIT_RUNTIME=0
    -sENVIRONMENT=web
    # The page's own calls into the game; naming them also links them in from their libraries.
    -sEXPORTED_FUNCTIONS=[_main,_malloc,_free,_tight_spot_press_back,_tight_spot_type_text,_tight_spot_press_key,_tight_spot_typing_at]
    -sEXPORTED_RUNTIME_METHODS=[FS,stringToUTF8,lengthBytesUTF8]
    -lidbfs.js
    "SHELL:--pre-js ${TIGHT_SPOT_WEB_PAGE_DIR}/game_pre.js"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${TIGHT_SPOT_WEB_PAGE_DIR}/game_pre.js)
endfunction()
