# The build from a clone whose path holds an apostrophe, spaces, shell signs
# and Japanese: the run folder made there as here. In the normal build only,
# as its build takes a minute and the sanitizers add nothing to a path's quoting.
if(NOT TORVANE_SANITIZE)
    add_test(NAME ClonePathBuild.MakesTheRunFolderWhereThePathHoldsAnApostrophe
        COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DMAIN_RUN=${TORVANE_RUN_DIR}
                -DWORK=${CMAKE_CURRENT_BINARY_DIR}/clone_path_runs -DGENERATOR=${CMAKE_GENERATOR}
                -DBUILD_TYPE=${CMAKE_BUILD_TYPE} -DJOBS=4 -P ${CMAKE_CURRENT_SOURCE_DIR}/clone_path_build.cmake)
    set_tests_properties(ClonePathBuild.MakesTheRunFolderWhereThePathHoldsAnApostrophe PROPERTIES
        TIMEOUT 300 PROCESSORS 4)
endif()
