# The computer opponent's search stacks, pattern weights and evaluation,
# driven in-process; the weight file's error screens through the scripted program.
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/weight_file_runs)
add_game_test(opponent_eval_tests SOURCES
    search_board_support.cpp program_run_support.cpp search_stack_tests.cpp pattern_weights_tests.cpp evaluation_tests.cpp
    DEFINITIONS TORVANE_SCRIPTED="$<TARGET_FILE:TorvaneScripted>"
                WEIGHT_FILE_RUNS="${CMAKE_CURRENT_BINARY_DIR}/weight_file_runs"
    DEPENDS TorvaneScripted assets)
