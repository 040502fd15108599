# Warnings and sanitizers belong to our own targets, not to every target in the tree: a content
# generator that must run fast in sanitizer builds leaves the sanitizers out by not asking for them.
add_library(lawn_warnings INTERFACE)
target_compile_options(lawn_warnings INTERFACE -Wall -Wextra -Werror)

add_library(lawn_sanitizers INTERFACE)
if(LAWN_SANITIZE)
  target_compile_options(lawn_sanitizers INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(lawn_sanitizers INTERFACE -fsanitize=address,undefined)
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
