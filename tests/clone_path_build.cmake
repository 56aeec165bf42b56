# The source tree copied to a folder whose path holds what a user's may (an
# apostrophe, spaces, shell signs, Japanese), configured and built there:
# the targets whose commands make the run folder, and a test compiled with
# that path in a string, run. The run folder must hold every file of the
# main build's, the book and the weights byte for byte.
#   cmake -DSOURCE=<source tree> -DMAIN_RUN=<main build's run folder> -DWORK=<folder of the test's own>
#         -DGENERATOR=<generator> -DBUILD_TYPE=<build type> -DJOBS=<n> -P clone_path_build.cmake
foreach(name SOURCE MAIN_RUN WORK GENERATOR BUILD_TYPE JOBS)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "clone_path_build.cmake: ${name} is not set")
  endif()
endforeach()

set(clone "${WORK}/o'brien & co $x `y` (1) dir/トルヴェイン/torvane")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${clone}")

# The source folders, without .git and without any build folder in them.
file(GLOB entries LIST_DIRECTORIES true RELATIVE "${SOURCE}" "${SOURCE}/*" "${SOURCE}/.*")
foreach(entry IN LISTS entries)
  if(entry STREQUAL ".git" OR EXISTS "${SOURCE}/${entry}/CMakeCache.txt")
    continue()
  endif()
  file(COPY "${SOURCE}/${entry}" DESTINATION "${clone}")
endforeach()

# Each step has a time limit, so that a hang fails the test with its name.
function(run_step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 240)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} in ${clone} failed (${status}):\n${out}")
  endif()
endfunction()

run_step("configuring" "${CMAKE_COMMAND}" -S "${clone}" -B "${clone}/build" -G "${GENERATOR}"
         "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}")
run_step("building the run folder" "${CMAKE_COMMAND}" --build "${clone}/build" -j "${JOBS}"
         --target assets asset_screen_tests)
run_step("asset_screen_tests" "${clone}/build/tests/asset_screen_tests" --gtest_brief=1)

file(GLOB_RECURSE expected LIST_DIRECTORIES false RELATIVE "${MAIN_RUN}" "${MAIN_RUN}/*")
file(GLOB_RECURSE made LIST_DIRECTORIES false RELATIVE "${clone}/build/run" "${clone}/build/run/*")
list(SORT expected)
list(SORT made)
if(NOT made STREQUAL expected)
  message(FATAL_ERROR "the run folder in ${clone} holds\n  ${made}\nnot\n  ${expected}")
endif()
foreach(file josekiconvert.dat hyoka.dat)
  file(SHA256 "${MAIN_RUN}/${file}" main)
  file(SHA256 "${clone}/build/run/${file}" copy)
  if(NOT copy STREQUAL main)
    message(FATAL_ERROR "${file} made in ${clone} differs from the main build's")
  endif()
endforeach()
