# The tools' own code: the bitboard rules, the referee and the GTP engine,
# the exact solver and the weight trainer, the book's line tools, and the
# answers of the tools and scripts to wrong arguments and files.

# A test of the tools: its sources, the libraries it links, compile
# definitions, the targets it runs, and RUNS, a folder of its own for them
# (passed to it as NAME_RUNS).
function(add_tool_test name)
    cmake_parse_arguments(TOOL_TEST "" "RUNS" "SOURCES;LIBS;DEFINITIONS;DEPENDS" ${ARGN})
    list(TRANSFORM TOOL_TEST_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    add_executable(${name} ${TOOL_TEST_SOURCES})
    target_link_libraries(${name} PRIVATE ${TOOL_TEST_LIBS} GTest::gtest_main)
    if(TOOL_TEST_RUNS)
        file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${TOOL_TEST_RUNS})
        string(TOUPPER ${TOOL_TEST_RUNS} runs_name)
        list(APPEND TOOL_TEST_DEFINITIONS ${runs_name}="${CMAKE_CURRENT_BINARY_DIR}/${TOOL_TEST_RUNS}")
    endif()
    target_compile_definitions(${name} PRIVATE ${TOOL_TEST_DEFINITIONS})
    if(TOOL_TEST_DEPENDS)
        add_dependencies(${name} ${TOOL_TEST_DEPENDS})
    endif()
    # A table's cases are named by their own names, without gtest's note of the value.
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT ${TEST_LIST_SECONDS} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES)
endfunction()

add_tool_test(othello_bitboard_tests SOURCES othello_bitboard_tests.cpp LIBS othello_bitboard)

# The referee against a fake GTP engine that can be told to break the rules.
add_executable(fake_gtp_engine ${CMAKE_CURRENT_SOURCE_DIR}/fake_gtp_engine.cpp)
target_link_libraries(fake_gtp_engine PRIVATE othello_bitboard)
add_tool_test(referee_tests SOURCES referee_tests.cpp LIBS othello_bitboard RUNS referee_runs
    DEFINITIONS REFEREE="$<TARGET_FILE:referee>" FAKE_GTP_ENGINE="$<TARGET_FILE:fake_gtp_engine>"
                GTP_ENGINE="$<TARGET_FILE:gtp_engine>"
    DEPENDS referee fake_gtp_engine gtp_engine)

# The GTP engine over the game's own code, talked to as the referee does.
add_tool_test(gtp_engine_tests SOURCES gtp_engine_tests.cpp LIBS match_support RUNS gtp_engine_runs
    DEFINITIONS GTP_ENGINE="$<TARGET_FILE:gtp_engine>" DEPENDS gtp_engine)

add_tool_test(exact_solver_tests SOURCES exact_solver_tests.cpp LIBS exact_solver)

# The weight trainer run whole on a few games, its output read by the game's
# loader; the games' maker over a fake referee.
add_tool_test(weight_training_tests SOURCES weight_training_tests.cpp LIBS weight_training RUNS trainer_runs
    DEFINITIONS TRAIN_WEIGHTS="$<TARGET_FILE:train_weights>"
                MAKE_TRAINING_GAMES="${PROJECT_SOURCE_DIR}/tools/training/make_training_games.sh"
                TRAINING_GAMES="${CMAKE_CURRENT_SOURCE_DIR}/data/training/sample_games.txt"
    DEPENDS train_weights)

# The opening book's source lines into joseki.txt entries, from text and from files.
add_tool_test(joseki_lines_tests SOURCES joseki_lines_tests.cpp LIBS joseki_lines RUNS joseki_lines_runs)

# The book's deeper search against a plain minimax over the game's leaves.
add_tool_test(deep_search_tests SOURCES deep_search_tests.cpp LIBS deep_search RUNS deep_search_runs)

# The book grown by deep_book and written for make_joseki, run whole with
# shallow settings, also by make_book.sh over the programs already built.
add_tool_test(deep_book_tests SOURCES deep_book_tests.cpp LIBS joseki_lines RUNS deep_book_runs
    DEFINITIONS DEEP_BOOK="$<TARGET_FILE:deep_book>" MAKE_JOSEKI="$<TARGET_FILE:make_joseki>"
                BOOK_BUILD_DIR="$<TARGET_FILE_DIR:deep_book>"
                MAKE_BOOK="${PROJECT_SOURCE_DIR}/tools/book/make_book.sh"
                HYOKA_DAT="${PROJECT_SOURCE_DIR}/data/hyoka.dat"
    DEPENDS deep_book make_joseki)

# The tools and scripts given wrong arguments and missing or damaged files.
add_tool_test(tool_error_tests SOURCES tool_error_tests.cpp RUNS tool_error_runs
    DEFINITIONS ANALYSE="$<TARGET_FILE:analyse>" SEARCH_BENCHMARK="$<TARGET_FILE:search_benchmark>"
                GTP_ENGINE="$<TARGET_FILE:gtp_engine>" REFEREE="$<TARGET_FILE:referee>"
                FAKE_GTP_ENGINE="$<TARGET_FILE:fake_gtp_engine>" TOOLS_DIR="${PROJECT_SOURCE_DIR}/tools"
                TRAIN_WEIGHTS="$<TARGET_FILE:train_weights>"
                TRAINING_GAMES="${CMAKE_CURRENT_SOURCE_DIR}/data/training/sample_games.txt"
                FAILING_CMAKE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data/failing_build"
    DEPENDS analyse search_benchmark gtp_engine referee fake_gtp_engine train_weights)
# The book tools' rows: make_joseki, deep_book, and make_book.sh over them as built.
target_compile_definitions(tool_error_tests PRIVATE DEEP_BOOK="$<TARGET_FILE:deep_book>"
    MAKE_JOSEKI="$<TARGET_FILE:make_joseki>" BOOK_BUILD_DIR="$<TARGET_FILE_DIR:deep_book>")
add_dependencies(tool_error_tests deep_book make_joseki)

# Torvane and Bookmill, both builds, given arguments they do not take.
target_compile_definitions(tool_error_tests PRIVATE
    TORVANE="$<TARGET_FILE:Torvane>" TORVANE_SCRIPTED="$<TARGET_FILE:TorvaneScripted>"
    BOOKMILL="$<TARGET_FILE:Bookmill>" BOOKMILL_SCRIPTED="$<TARGET_FILE:BookmillScripted>")
add_dependencies(tool_error_tests Torvane TorvaneScripted Bookmill BookmillScripted)

# The command line, the files and the progress every tool shares, and the
# scripts' side of the same.
add_tool_test(tool_common_tests SOURCES tool_common_tests.cpp LIBS tool_common RUNS tool_common_runs
    DEFINITIONS SCRIPT_ARGUMENTS="${PROJECT_SOURCE_DIR}/tools/common/script_arguments.sh")
