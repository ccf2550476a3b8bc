# Runs one end-to-end script through the game and, when the script has a .events file beside it, checks the
# level events the run wrote to its analytics file, in order.
#
#   cmake -DHUEBLOCKS=<exe> -DSCRIPT=<file.hbs> -DASSETS=<folder> -DWORK=<scratch folder> -P RunScript.cmake
#
# A script <name>.relaunch.hbs beside it runs next, as a second launch on the same save file.
#
# A .events file lists the events of both launches, one a line, `#` comments and blank lines skipped:
#   level_started 1
#   level_completed
#   level_failed regular 0.01

foreach(var HUEBLOCKS SCRIPT ASSETS WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RunScript.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(analytics "${WORK}/analytics.jsonl")
set(save "${WORK}/save.db")

get_filename_component(folder "${SCRIPT}" DIRECTORY)
get_filename_component(stem "${SCRIPT}" NAME_WE)
set(events_file "${folder}/${stem}.events")
set(launches "${SCRIPT}")
if(EXISTS "${folder}/${stem}.relaunch.hbs")
  list(APPEND launches "${folder}/${stem}.relaunch.hbs")
endif()

foreach(launch IN LISTS launches)
  execute_process(
    COMMAND "${HUEBLOCKS}" --headless --script "${launch}" --assets "${ASSETS}" --save "${save}"
            --analytics "${analytics}"
    WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE code
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${launch} ended with ${code}\n${err}")
  endif()
endforeach()

if(NOT EXISTS "${events_file}")
  return()
endif()

# The expected events, normalised to single spaces.
file(STRINGS "${events_file}" lines)
set(expected "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "#.*$" "" line "${line}")
  string(STRIP "${line}" line)
  string(REGEX REPLACE "[ \t]+" " " line "${line}")
  if(NOT line STREQUAL "")
    list(APPEND expected "${line}")
  endif()
endforeach()

# What the run reported, in the same form.
set(actual "")
if(EXISTS "${analytics}")
  file(STRINGS "${analytics}" reports)
  foreach(report IN LISTS reports)
    string(JSON name ERROR_VARIABLE bad GET "${report}" event)
    if(bad)
      message(FATAL_ERROR "${analytics}: not a JSON event: ${report}")
    endif()
    set(text "${name}")
    foreach(field level reason completion)
      string(JSON value ERROR_VARIABLE missing GET "${report}" ${field})
      if(NOT missing)
        string(APPEND text " ${value}")
      endif()
    endforeach()
    list(APPEND actual "${text}")
  endforeach()
endif()

if(NOT actual STREQUAL expected)
  string(REPLACE ";" "\n  " want "${expected}")
  string(REPLACE ";" "\n  " got "${actual}")
  message(FATAL_ERROR "${SCRIPT}: the analytics file differs from ${stem}.events\n"
                      "expected:\n  ${want}\nreported:\n  ${got}")
endif()
