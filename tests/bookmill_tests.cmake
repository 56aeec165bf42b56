# The converter's tests: its parser and shuffle in-process over the scripted
# kit, the scripted program run whole, and the real program in an X display.
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/bookmill_runs)
set(BOOKMILL_RUNS ${CMAKE_CURRENT_BINARY_DIR}/bookmill_runs)

add_executable(bookmill_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/book_text_parser_tests.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/book_shuffle_tests.cpp)
target_link_libraries(bookmill_tests PRIVATE bookmill_lib kit_scripted GTest::gtest_main)
target_compile_definitions(bookmill_tests PRIVATE BOOKMILL_RUNS="${BOOKMILL_RUNS}")
gtest_discover_tests(bookmill_tests DISCOVERY_TIMEOUT ${TEST_LIST_SECONDS} DISCOVERY_MODE PRE_TEST)

add_executable(bookmill_program_tests ${CMAKE_CURRENT_SOURCE_DIR}/program_run_support.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/bookmill_program_tests.cpp)
target_link_libraries(bookmill_program_tests PRIVATE kit_scripted GTest::gtest_main)
target_compile_definitions(bookmill_program_tests PRIVATE
    BOOKMILL_RUNS="${BOOKMILL_RUNS}"
    TORVANE_RUN_DIR="${TORVANE_RUN_DIR}"
    BOOKMILL_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data/bookmill"
    BOOKMILL_SCRIPTED="$<TARGET_FILE:BookmillScripted>"
    CMAKE_PROGRAM="${CMAKE_COMMAND}"
    CONVERT_BOOK_SCRIPT="${PROJECT_SOURCE_DIR}/tools/assets/convert_book.cmake")
add_dependencies(bookmill_program_tests BookmillScripted)
# Each row of a table is named by its case, not by its bytes.
gtest_discover_tests(bookmill_program_tests DISCOVERY_TIMEOUT ${TEST_LIST_SECONDS} DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES)

# Windows on the shared X display take turns: keys go to whichever has the focus.
add_executable(bookmill_display_tests ${CMAKE_CURRENT_SOURCE_DIR}/bookmill_display_tests.cpp)
target_link_libraries(bookmill_display_tests PRIVATE kit_core GTest::gtest_main)
target_compile_definitions(bookmill_display_tests PRIVATE
    BOOKMILL_RUNS="${BOOKMILL_RUNS}"
    BOOKMILL_WINDOWED="$<TARGET_FILE:Bookmill>")
add_dependencies(bookmill_display_tests Bookmill)
gtest_discover_tests(bookmill_display_tests DISCOVERY_TIMEOUT ${TEST_LIST_SECONDS} DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS display RESOURCE_LOCK x_display)

# The game started on the book that the converter wrote.
add_game_test(bookmill_game_tests SOURCES opponent_test_support.cpp program_run_support.cpp bookmill_game_tests.cpp
    DEFINITIONS TORVANE_SCRIPTED="$<TARGET_FILE:TorvaneScripted>"
                BOOKMILL_SCRIPTED="$<TARGET_FILE:BookmillScripted>"
                BOOKMILL_RUNS="${BOOKMILL_RUNS}"
    DEPENDS TorvaneScripted BookmillScripted assets)

# The shipped book: its lines through the game's rules and lookup, Bookmill's
# conversion of it, the run folder's copy, and the game that follows it.
add_game_test(shipped_book_tests SOURCES opponent_test_support.cpp program_run_support.cpp shipped_book_tests.cpp
    DEFINITIONS TORVANE_SCRIPTED="$<TARGET_FILE:TorvaneScripted>"
                BOOKMILL_SCRIPTED="$<TARGET_FILE:BookmillScripted>"
                BOOKMILL_RUNS="${BOOKMILL_RUNS}"
                BOOKMILL_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data/bookmill"
                JOSEKI_TXT="${PROJECT_SOURCE_DIR}/data/joseki.txt"
                HYOKA_DAT="${PROJECT_SOURCE_DIR}/data/hyoka.dat"
                MAKE_JOSEKI="$<TARGET_FILE:make_joseki>"
                JOSEKI_LINES_TXT="${PROJECT_SOURCE_DIR}/tools/book/joseki_lines.txt"
                JOSEKI_ANALYSIS_TXT="${PROJECT_SOURCE_DIR}/tools/book/joseki_analysis.txt"
    DEPENDS TorvaneScripted BookmillScripted make_joseki assets)
