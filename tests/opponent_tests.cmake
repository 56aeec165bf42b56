# The computer opponent's tests: its parts called directly and through the
# scripted kit, and the scripted program run whole with the computer playing.
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/opponent_program_runs)
add_game_test(opponent_tests SOURCES
    opponent_test_support.cpp program_run_support.cpp opponent_book_tests.cpp computer_turn_tests.cpp opponent_program_tests.cpp
    DEFINITIONS TORVANE_SCRIPTED="$<TARGET_FILE:TorvaneScripted>"
                OPPONENT_PROGRAM_RUNS="${CMAKE_CURRENT_BINARY_DIR}/opponent_program_runs"
    DEPENDS TorvaneScripted assets)
