# The tools' own code: the bitboard rules the measuring and training tools share.
add_executable(othello_bitboard_tests ${CMAKE_CURRENT_SOURCE_DIR}/othello_bitboard_tests.cpp)
target_link_libraries(othello_bitboard_tests PRIVATE othello_bitboard GTest::gtest_main)
gtest_discover_tests(othello_bitboard_tests DISCOVERY_MODE PRE_TEST)

# The referee against a fake GTP engine that can be told to break the rules.
add_executable(fake_gtp_engine ${CMAKE_CURRENT_SOURCE_DIR}/fake_gtp_engine.cpp)
target_link_libraries(fake_gtp_engine PRIVATE othello_bitboard)
add_executable(referee_tests ${CMAKE_CURRENT_SOURCE_DIR}/referee_tests.cpp)
target_link_libraries(referee_tests PRIVATE othello_bitboard GTest::gtest_main)
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/referee_runs)
target_compile_definitions(referee_tests PRIVATE REFEREE="$<TARGET_FILE:referee>"
    FAKE_GTP_ENGINE="$<TARGET_FILE:fake_gtp_engine>" REFEREE_RUNS="${CMAKE_CURRENT_BINARY_DIR}/referee_runs")
add_dependencies(referee_tests referee fake_gtp_engine)
gtest_discover_tests(referee_tests DISCOVERY_MODE PRE_TEST)

# The GTP engine over the game's own code, talked to as the referee does.
add_executable(gtp_engine_tests ${CMAKE_CURRENT_SOURCE_DIR}/gtp_engine_tests.cpp)
target_link_libraries(gtp_engine_tests PRIVATE match_support GTest::gtest_main)
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/gtp_engine_runs)
target_compile_definitions(gtp_engine_tests PRIVATE GTP_ENGINE="$<TARGET_FILE:gtp_engine>"
    GTP_ENGINE_RUNS="${CMAKE_CURRENT_BINARY_DIR}/gtp_engine_runs")
add_dependencies(gtp_engine_tests gtp_engine)
gtest_discover_tests(gtp_engine_tests DISCOVERY_MODE PRE_TEST)

add_executable(exact_solver_tests ${CMAKE_CURRENT_SOURCE_DIR}/exact_solver_tests.cpp)
target_link_libraries(exact_solver_tests PRIVATE exact_solver GTest::gtest_main)
gtest_discover_tests(exact_solver_tests DISCOVERY_MODE PRE_TEST)

# The weight trainer run whole on a few games, its output read by the game's loader.
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/trainer_runs)
add_executable(weight_training_tests ${CMAKE_CURRENT_SOURCE_DIR}/weight_training_tests.cpp)
target_link_libraries(weight_training_tests PRIVATE weight_training GTest::gtest_main)
target_compile_definitions(weight_training_tests PRIVATE
    TRAIN_WEIGHTS="$<TARGET_FILE:train_weights>"
    TRAINER_RUNS="${CMAKE_CURRENT_BINARY_DIR}/trainer_runs"
    TRAINING_GAMES="${CMAKE_CURRENT_SOURCE_DIR}/data/training/sample_games.txt")
add_dependencies(weight_training_tests train_weights)
gtest_discover_tests(weight_training_tests DISCOVERY_MODE PRE_TEST)

# The opening book's source lines into joseki.txt entries.
add_executable(joseki_lines_tests ${CMAKE_CURRENT_SOURCE_DIR}/joseki_lines_tests.cpp)
target_link_libraries(joseki_lines_tests PRIVATE joseki_lines GTest::gtest_main)
gtest_discover_tests(joseki_lines_tests DISCOVERY_MODE PRE_TEST)
