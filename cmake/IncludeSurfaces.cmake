# Every library has an include surface of its own: a folder in the build holding a link per source folder
# (or header) the library exposes, e.g. build/include/hb_views/views -> <source>/views. A target's include
# path is its own surface and those of the libraries it links, never the source root, so an include of a
# layer the target does not build on is "No such file" at compile time (tests/layers proves it).
set(HB_SURFACES ${CMAKE_BINARY_DIR}/include)

# hb_surface(<target> [DIRS <folder>...] [HEADERS <folder>...])
#   DIRS    source folders exposed whole, subfolders included (views, engine/gl)
#   HEADERS source folders whose own headers are exposed one by one, without their subfolders (engine,
#           whose gl/, sdl/, desktop/ and web/ are libraries of their own)
# The surface is rebuilt on every configure, so a moved or deleted header leaves no stale link behind.
function(hb_surface target)
  cmake_parse_arguments(arg "" "" "DIRS;HEADERS" ${ARGN})
  set(root ${HB_SURFACES}/${target})
  file(REMOVE_RECURSE ${root})
  foreach(dir IN LISTS arg_DIRS)
    get_filename_component(parent ${root}/${dir} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${dir} ${root}/${dir} SYMBOLIC)
  endforeach()
  foreach(dir IN LISTS arg_HEADERS)
    file(MAKE_DIRECTORY ${root}/${dir})
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/${dir} ${CMAKE_SOURCE_DIR}/${dir}/*.hpp)
    foreach(header IN LISTS headers)
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${dir}/${header} ${root}/${dir}/${header} SYMBOLIC)
    endforeach()
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  elseif(type MATCHES "LIBRARY$")
    target_include_directories(${target} PUBLIC ${root})
  else()
    target_include_directories(${target} PRIVATE ${root})
  endif()
endfunction()
