# The game's tests: its code driven in-process through the scripted kit, the
# scripted program run whole, and the real program in an X display.

# A test binary of the game's code over the scripted kit, with the shared helpers.
function(add_game_test name)
    cmake_parse_arguments(GAME_TEST "" "" "SOURCES;DEFINITIONS;DEPENDS;LABELS" ${ARGN})
    list(TRANSFORM GAME_TEST_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/game_test_support.cpp ${GAME_TEST_SOURCES})
    target_link_libraries(${name} PRIVATE torvane_lib kit_scripted GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE TORVANE_RUN_DIR="${TORVANE_RUN_DIR}" ${GAME_TEST_DEFINITIONS})
    if(GAME_TEST_DEPENDS)
        add_dependencies(${name} ${GAME_TEST_DEPENDS})
    endif()
    set(properties)
    if(GAME_TEST_LABELS)
        list(APPEND properties LABELS ${GAME_TEST_LABELS})
    endif()
    # Windows on the shared X display take turns: keys go to whichever has the focus.
    if("display" IN_LIST GAME_TEST_LABELS)
        list(APPEND properties RESOURCE_LOCK x_display)
    endif()
    # A table's cases are named by their own names, without gtest's note of the value.
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT ${TEST_LIST_SECONDS} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES PROPERTIES ${properties})
endfunction()

add_game_test(game_tests SOURCES
    game_board_tests.cpp game_screen_tests.cpp game_start_screen_tests.cpp
    game_turn_loop_tests.cpp game_human_turn_tests.cpp)

# The scripted program run as a child process from the run folder.
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/game_program_runs)
add_game_test(game_program_tests SOURCES program_run_support.cpp game_program_tests.cpp
    DEFINITIONS TORVANE_SCRIPTED="$<TARGET_FILE:TorvaneScripted>"
                GAME_PROGRAM_RUNS="${CMAKE_CURRENT_BINARY_DIR}/game_program_runs"
    DEPENDS TorvaneScripted assets)

# The real program in an X display; skipped without one.
pkg_check_modules(GAME_TEST_X11 REQUIRED IMPORTED_TARGET x11)
add_executable(close_window ${CMAKE_CURRENT_SOURCE_DIR}/close_window.cpp)
target_link_libraries(close_window PRIVATE PkgConfig::GAME_TEST_X11)
add_game_test(game_display_tests SOURCES program_run_support.cpp game_display_tests.cpp
    DEFINITIONS TORVANE_WINDOWED="$<TARGET_FILE:Torvane>"
                GAME_DISPLAY_SHOT="${CMAKE_CURRENT_BINARY_DIR}/game_display_shot.png"
                CLOSE_WINDOW="$<TARGET_FILE:close_window>"
    DEPENDS Torvane assets close_window
    LABELS display)
