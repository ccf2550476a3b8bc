# cmake -DBUILD=<build dir> -DWORK=<scratch> -DSCRIPT=<file.hbs> -DDESKTOP_FILE_VALIDATE=.. -DAPPSTREAMCLI=..
#       -DMAN=.. -P InstallTest.cmake
foreach(var BUILD WORK SCRIPT DESKTOP_FILE_VALIDATE APPSTREAMCLI MAN)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "InstallTest.cmake needs -D${var}=...")
  endif()
endforeach()

function(run)
  cmake_parse_arguments(R "" "EXPECT;DIR;OUTPUT" "COMMAND" ${ARGN})
  if(NOT DEFINED R_EXPECT)
    set(R_EXPECT 0)
  endif()
  if(NOT DEFINED R_DIR)
    set(R_DIR "${WORK}")
  endif()
  execute_process(COMMAND ${R_COMMAND} WORKING_DIRECTORY "${R_DIR}" RESULT_VARIABLE code OUTPUT_VARIABLE out
                  ERROR_VARIABLE err TIMEOUT 120)
  if(NOT code STREQUAL R_EXPECT)
    string(JOIN " " line ${R_COMMAND})
    message(FATAL_ERROR "${line}\nended with ${code}, expected ${R_EXPECT}\n${out}\n${err}")
  endif()
  if(R_OUTPUT)
    set(${R_OUTPUT} "${out}${err}" PARENT_SCOPE)
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/elsewhere" "${WORK}/home")
run(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${WORK}/prefix")

# A relocated install must still find its own data.
file(RENAME "${WORK}/prefix" "${WORK}/moved")
set(root "${WORK}/moved")
foreach(file bin/hueblocks share/hueblocks/level_set.json share/hueblocks/icons/ui_hammer.svg
             share/hueblocks/sounds/CoinSound.wav share/doc/hueblocks/privacy.md
             share/applications/io.github.hueblocks.HueBlocks.desktop
             share/metainfo/io.github.hueblocks.HueBlocks.metainfo.xml
             share/icons/hicolor/scalable/apps/io.github.hueblocks.HueBlocks.svg
             share/icons/hicolor/48x48/apps/io.github.hueblocks.HueBlocks.png
             share/icons/hicolor/256x256/apps/io.github.hueblocks.HueBlocks.png share/man/man6/hueblocks.6)
  if(NOT EXISTS "${root}/${file}")
    message(FATAL_ERROR "the install has no ${file}")
  endif()
endforeach()

set(game env --unset=HUEBLOCKS_ASSETS --unset=DISPLAY --unset=WAYLAND_DISPLAY HOME=${WORK}/home
         XDG_DATA_HOME=${WORK}/home/data ASAN_OPTIONS=detect_leaks=0 "${root}/bin/hueblocks")
run(COMMAND ${game} --headless --script "${SCRIPT}" DIR "${WORK}/elsewhere")

# The run above used the install's assets, not the build tree's: a damaged install is noticed.
file(WRITE "${root}/share/hueblocks/level_set.json" "{")
run(COMMAND ${game} --headless --script "${SCRIPT}" DIR "${WORK}/elsewhere" EXPECT 2 OUTPUT damaged)
if(NOT damaged MATCHES "level_set.json")
  message(FATAL_ERROR "the damaged install's message does not name level_set.json:\n${damaged}")
endif()

run(COMMAND "${DESKTOP_FILE_VALIDATE}" "${root}/share/applications/io.github.hueblocks.HueBlocks.desktop")
run(COMMAND "${APPSTREAMCLI}" validate --no-net
            "${root}/share/metainfo/io.github.hueblocks.HueBlocks.metainfo.xml")
run(COMMAND env MANWIDTH=100 "${MAN}" -P cat -l "${root}/share/man/man6/hueblocks.6" OUTPUT page)
# Without a terminal the page comes in overstrike form: a character, a backspace, the character again.
string(ASCII 8 backspace)
string(REGEX REPLACE ".${backspace}" "" page "${page}")
foreach(part "colour-merge block puzzle" "--headless" "HUEBLOCKS_ASSETS" "F11")
  string(FIND "${page}" "${part}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the man page does not mention ${part}:\n${page}")
  endif()
endforeach()
