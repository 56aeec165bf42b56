# The tools' own code: the bitboard rules the measuring and training tools share.
add_executable(othello_bitboard_tests ${CMAKE_CURRENT_SOURCE_DIR}/othello_bitboard_tests.cpp)
target_link_libraries(othello_bitboard_tests PRIVATE othello_bitboard GTest::gtest_main)
gtest_discover_tests(othello_bitboard_tests DISCOVERY_MODE PRE_TEST)

add_executable(exact_solver_tests ${CMAKE_CURRENT_SOURCE_DIR}/exact_solver_tests.cpp)
target_link_libraries(exact_solver_tests PRIVATE exact_solver GTest::gtest_main)
gtest_discover_tests(exact_solver_tests DISCOVERY_MODE PRE_TEST)
