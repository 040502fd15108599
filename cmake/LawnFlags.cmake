# Warnings and sanitizers belong to our own targets, not to every target in the tree: a content
# generator that must run fast in sanitizer builds leaves the sanitizers out by not asking for them.
add_library(lawn_warnings INTERFACE)
target_compile_options(lawn_warnings INTERFACE -Wall -Wextra -Werror)

# float-cast-overflow is not part of "undefined": a float cast outside the target's range is.
add_library(lawn_sanitizers INTERFACE)
if(LAWN_SANITIZE OR LAWN_FUZZ)
  target_compile_options(lawn_sanitizers INTERFACE
    -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined,float-cast-overflow)
  target_link_options(lawn_sanitizers INTERFACE -fsanitize=address,undefined,float-cast-overflow)
endif()
# Thread sanitizer: apart from the address one, which it cannot share a build with.
if(LAWN_THREAD_SANITIZE)
  target_compile_options(lawn_sanitizers INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(lawn_sanitizers INTERFACE -fsanitize=thread)
endif()
if(LAWN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "LAWN_FUZZ needs clang (libFuzzer): use the fuzz preset")
  endif()
  # Coverage for the fuzzer in every object of ours; only the fuzz targets link its main. Clang
  # 14's check of indirect call types cannot assemble coroutines ("difference across sections").
  target_compile_options(lawn_sanitizers INTERFACE -fsanitize=fuzzer-no-link
                                                   -fno-sanitize=function)
endif()

# lawn_target_flags(TARGET [NO_SANITIZERS]): our warnings and, in a sanitizer build, the
# sanitizers. Every library and program of ours calls it; programs need it too, since the link
# options of a static library's private dependencies do not reach the link of its users.
function(lawn_target_flags target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "NO_SANITIZERS" "" "")
  target_link_libraries(${target} PRIVATE lawn_warnings)
  if(NOT arg_NO_SANITIZERS)
    target_link_libraries(${target} PRIVATE lawn_sanitizers)
  endif()
endfunction()
