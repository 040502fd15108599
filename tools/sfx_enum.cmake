# cmake -DIN=effects.json -DOUT=sfx.h -P sfx_enum.cmake
# Writes `enum class Sfx`: one name per entry of the numbered effect list, taken from the clip's
# file name without its number ("Sounds/Effects/13_bite_a" -> BiteA), valued by its position.
cmake_minimum_required(VERSION 3.25)
file(READ "${IN}" json)
string(JSON count LENGTH "${json}")
math(EXPR last "${count} - 1")
set(names "")
set(body "")
foreach(i RANGE 0 ${last})
  string(JSON kind TYPE "${json}" ${i})
  if(kind STREQUAL "NULL")
    continue()  # an unused number
  endif()
  if(NOT kind STREQUAL "STRING")
    message(FATAL_ERROR "${IN}: entry ${i} is ${kind}, not a clip key")
  endif()
  string(JSON key GET "${json}" ${i})
  get_filename_component(stem "${key}" NAME)
  string(REGEX REPLACE "^[0-9]+_" "" stem "${stem}")
  string(REPLACE "_" ";" words "${stem}")
  set(name "")
  foreach(w IN LISTS words)
    string(SUBSTRING "${w}" 0 1 head)
    string(SUBSTRING "${w}" 1 -1 tail)
    string(TOUPPER "${head}" head)
    string(APPEND name "${head}${tail}")
  endforeach()
  if(NOT name MATCHES "^[A-Z][A-Za-z0-9]*$")
    message(FATAL_ERROR "${IN}: entry ${i} (${key}) gives no usable name: '${name}'")
  endif()
  if(name IN_LIST names)
    message(FATAL_ERROR "${IN}: entry ${i} (${key}) repeats the name ${name}")
  endif()
  list(APPEND names ${name})
  string(APPEND body "    ${name} = ${i},\n")
endforeach()
file(WRITE "${OUT}" "#pragma once
// Generated from assets/Sounds/effects.json by tools/sfx_enum.cmake; do not edit.
// The numbered sound effects by name; the value is the effect's number in the list.
enum class Sfx : int {
${body}};
")
