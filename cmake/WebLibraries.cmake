# Emscripten's sysroot does not look in /usr/include, and adding it would bring glibc's headers over
# emscripten's own. A folder of links to just the header-only libraries the game uses stands in for it.
set(HB_WEB_INCLUDE ${CMAKE_BINARY_DIR}/include-links)
file(MAKE_DIRECTORY ${HB_WEB_INCLUDE})
foreach(lib glm fmt nlohmann stb)
  if(NOT EXISTS /usr/include/${lib})
    message(FATAL_ERROR "/usr/include/${lib} is missing: run ./tools/bootstrap web")
  endif()
  file(CREATE_LINK /usr/include/${lib} ${HB_WEB_INCLUDE}/${lib} SYMBOLIC)
endforeach()

add_library(hb_web_headers INTERFACE)
target_include_directories(hb_web_headers SYSTEM INTERFACE ${HB_WEB_INCLUDE})

add_library(glm::glm ALIAS hb_web_headers)
add_library(nlohmann_json::nlohmann_json ALIAS hb_web_headers)
add_library(hb_web_fmt INTERFACE)
target_link_libraries(hb_web_fmt INTERFACE hb_web_headers)
target_compile_definitions(hb_web_fmt INTERFACE FMT_HEADER_ONLY)
add_library(fmt::fmt ALIAS hb_web_fmt)

# The game reports bad assets and scripts by exception; emscripten leaves catching them off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Clang alone reports private fields no code reads yet (a few views keep theirs for later); g++, which builds
# and tests the same code with -Werror, has no such warning.
add_compile_options(-Wno-unused-private-field)
