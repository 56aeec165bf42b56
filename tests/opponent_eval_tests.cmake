# The computer opponent's search stacks, pattern weights and evaluation,
# driven in-process; the weight file's error screens through the scripted program.
add_game_test(opponent_eval_tests SOURCES
    search_board_support.cpp search_stack_tests.cpp)
