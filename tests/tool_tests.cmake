# The tools' own code: the bitboard rules the measuring and training tools share.
add_executable(othello_bitboard_tests ${CMAKE_CURRENT_SOURCE_DIR}/othello_bitboard_tests.cpp)
target_link_libraries(othello_bitboard_tests PRIVATE othello_bitboard GTest::gtest_main)
gtest_discover_tests(othello_bitboard_tests DISCOVERY_MODE PRE_TEST)

# The opening book's source lines into joseki.txt entries.
add_executable(joseki_lines_tests ${CMAKE_CURRENT_SOURCE_DIR}/joseki_lines_tests.cpp)
target_link_libraries(joseki_lines_tests PRIVATE joseki_lines GTest::gtest_main)
gtest_discover_tests(joseki_lines_tests DISCOVERY_MODE PRE_TEST)
