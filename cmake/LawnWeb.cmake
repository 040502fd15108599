# The browser build (emcmake, from scripts/web.sh). Its libraries are the Debian sources of the
# SDL2 stack, FreeType, Box2D, fmt and nlohmann-json, built once for WebAssembly into a prefix;
# the sounds are rendered by the desktop synthesiser and the font is cut down to the game's own
# characters before this configure runs (LAWN_WEB_DATA holds both).
set(LAWN_WEB_PREFIX "" CACHE PATH "Prefix holding the WebAssembly builds of the libraries")
set(LAWN_WEB_DATA "" CACHE PATH "Folder with generated/ (sounds) and fonts/ for the page")
if(NOT LAWN_WEB_PREFIX OR NOT LAWN_WEB_DATA)
  message(FATAL_ERROR "the web build is made by scripts/web.sh (LAWN_WEB_PREFIX, LAWN_WEB_DATA)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${LAWN_WEB_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${LAWN_WEB_PREFIX})

# Static registration needs whole archives, and CMake knows no such link feature for this
# platform; wasm-ld takes the usual flags.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE
    "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# SDL2_image's config asks for libpng's target even though stb decodes PNG here.
if(NOT TARGET PNG::PNG)
  add_library(PNG::PNG INTERFACE IMPORTED)
endif()
# Named outright: emscripten's own sysroot has an SDL2 config that would pull its download port.
foreach(pkg SDL2 SDL2_image SDL2_ttf SDL2_mixer freetype box2d fmt)
  set(${pkg}_DIR ${LAWN_WEB_PREFIX}/lib/cmake/${pkg} CACHE PATH "" FORCE)
endforeach()
set(nlohmann_json_DIR ${LAWN_WEB_PREFIX}/share/cmake/nlohmann_json CACHE PATH "" FORCE)
find_package(SDL2 REQUIRED)
find_package(SDL2_image REQUIRED)
find_package(freetype REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(SDL2_mixer REQUIRED)
find_package(box2d REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(fmt REQUIRED)

# nlohmann-json reports bad data by exception, and the loaders catch it.
add_compile_options(-fexceptions)
# Its clang 14 takes coroutines from std::experimental (platform/time.h) and says that this goes
# away in clang 15; that is the only way this library offers.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# Engine sources that platform/web/ replaces in the browser.
set(LAWN_WEB_REPLACED_SOURCES ".*/platform/core/net\\.cpp$")

function(lawn_web_page)
  add_executable(lawn-defence ${CMAKE_SOURCE_DIR}/app/web/main.cpp)
  lawn_target_flags(lawn-defence)
  lawn_layer_guard(lawn-defence)
  target_link_libraries(lawn-defence PRIVATE ${LAWN_CORE_LINK})
  set_target_properties(lawn-defence PROPERTIES OUTPUT_NAME index SUFFIX .html)
  set(shell ${CMAKE_SOURCE_DIR}/dist/web/shell.html)
  set(pre ${CMAKE_SOURCE_DIR}/dist/web/pre.js)
  set(lib ${CMAKE_SOURCE_DIR}/dist/web/library.js)
  target_link_options(lawn-defence PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB
    -sFETCH=1 -lidbfs.js -sFORCE_FILESYSTEM=1
    "-sEXPORTED_FUNCTIONS=['_main','_lawnWebStart','_lawnWebSynced']"
    "-sEXPORTED_RUNTIME_METHODS=['ccall','FS','IDBFS']"
    "SHELL:--js-library ${lib}" -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[lawn_keep_audio_helpers]
    -sMINIFY_HTML=0  # Debian's emcc crashes minifying the page
    "SHELL:--shell-file ${shell}" "SHELL:--pre-js ${pre}"
    # SHELL: keeps CMake from folding the repeated option into one.
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${LAWN_WEB_DATA}/generated@/generated"
    "SHELL:--preload-file ${LAWN_WEB_DATA}/fonts/lawn.ttf@/fonts/lawn.ttf"
    "SHELL:--exclude-file */recipes/*")
  set_property(TARGET lawn-defence APPEND PROPERTY LINK_DEPENDS ${shell} ${pre} ${lib})
  # The whole font, fetched beside the page only when a typed name needs a letter the cut-down
  # one lacks.
  add_custom_command(TARGET lawn-defence POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${LAWN_WEB_DATA}/fonts/full.ttf
            ${CMAKE_BINARY_DIR}/fonts/full.ttf
    VERBATIM)
endfunction()
