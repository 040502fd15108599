# Game code reaches SDL, Box2D, curl and fontconfig only through the platform/ headers. Not linking
# them keeps their include paths away, but Box2D, curl and fontconfig (and SDL as <SDL2/...>) sit
# under the compiler's default include path. So every one of their headers gets a stand-in here
# that stops the compile; the game library searches this folder first.
set(LAWN_LAYER_GUARD_DIR ${CMAKE_BINARY_DIR}/layer_guard)

# lawn_guard_headers(ROOT SUBDIR [ALSO_BARE]): a stand-in for each ROOT/SUBDIR/*.h, under the same
# relative name (and under the bare file name too with ALSO_BARE, for <SDL.h> style includes).
function(lawn_guard_headers root subdir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "ALSO_BARE" "" "")
  file(GLOB headers RELATIVE ${root}/${subdir} ${root}/${subdir}/*.h)
  if(NOT headers)
    message(FATAL_ERROR "layer guard: no headers under ${root}/${subdir}")
  endif()
  foreach(h ${headers})
    set(names ${subdir}/${h})
    if(arg_ALSO_BARE)
      list(APPEND names ${h})
    endif()
    foreach(name ${names})
      set(p ${LAWN_LAYER_GUARD_DIR}/${name})
      set(text "#error \"<${name}> is the engine's own: game code includes platform/ headers only\"\n")
      if(EXISTS ${p})
        file(READ ${p} old)
      else()
        set(old "")
      endif()
      if(NOT old STREQUAL text)
        file(WRITE ${p} "${text}")
      endif()
    endforeach()
  endforeach()
endfunction()

find_path(LAWN_SDL2_HEADER_ROOT SDL2/SDL.h REQUIRED)
find_path(LAWN_BOX2D_HEADER_ROOT box2d/box2d.h REQUIRED)
lawn_guard_headers(${LAWN_SDL2_HEADER_ROOT} SDL2 ALSO_BARE)
lawn_guard_headers(${LAWN_BOX2D_HEADER_ROOT} box2d)
if(NOT EMSCRIPTEN)  # the browser build has neither
  find_path(LAWN_CURL_HEADER_ROOT curl/curl.h PATHS ${CURL_INCLUDE_DIRS} REQUIRED)
  find_path(LAWN_FONTCONFIG_HEADER_ROOT fontconfig/fontconfig.h PATHS ${FONTCONFIG_INCLUDE_DIRS}
            REQUIRED)
  lawn_guard_headers(${LAWN_CURL_HEADER_ROOT} curl)
  lawn_guard_headers(${LAWN_FONTCONFIG_HEADER_ROOT} fontconfig)
endif()

# lawn_layer_guard(TARGET): TARGET's sources may not include the engine's libraries.
function(lawn_layer_guard target)
  target_include_directories(${target} BEFORE PRIVATE ${LAWN_LAYER_GUARD_DIR})
endfunction()
