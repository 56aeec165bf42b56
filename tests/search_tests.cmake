# The computer's search: its levels, root ordering and root search driven
# in-process, held against plain references on seeded positions, the
# analysis tool, and whole games with the computer through the scripted program.
add_game_test(search_tests SOURCES
    search_reference.cpp search_property_tests.cpp search_levels_tests.cpp
    search_board_support.cpp root_search_tests.cpp end_game_store_tests.cpp)
target_link_libraries(search_tests PRIVATE search_tool_support)

file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/analyse_runs)
add_game_test(search_tool_tests SOURCES search_reference.cpp search_tool_tests.cpp
    DEFINITIONS ANALYSE="$<TARGET_FILE:analyse>" ANALYSE_RUNS="${CMAKE_CURRENT_BINARY_DIR}/analyse_runs"
    DEPENDS analyse)
target_link_libraries(search_tool_tests PRIVATE search_tool_support)
