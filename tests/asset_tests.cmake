# The generated images and sounds: their generation, and their look on screen.
add_executable(asset_generation_tests ${CMAKE_CURRENT_SOURCE_DIR}/asset_generation.cpp)
target_link_libraries(asset_generation_tests PRIVATE asset_generator kit_scripted GTest::gtest_main)
gtest_discover_tests(asset_generation_tests DISCOVERY_TIMEOUT ${TEST_LIST_SECONDS} DISCOVERY_MODE PRE_TEST)

# Drawn from the run folder that the build generates; the last frame is kept to look at.
add_executable(asset_screen_tests ${CMAKE_CURRENT_SOURCE_DIR}/asset_screen.cpp)
target_link_libraries(asset_screen_tests PRIVATE kit_scripted GTest::gtest_main)
target_compile_definitions(asset_screen_tests PRIVATE
    TORVANE_RUN_DIR="${TORVANE_RUN_DIR}"
    ASSET_SCREENSHOT="${CMAKE_CURRENT_BINARY_DIR}/asset_screenshot.png")
add_dependencies(asset_screen_tests assets)
gtest_discover_tests(asset_screen_tests DISCOVERY_TIMEOUT ${TEST_LIST_SECONDS} DISCOVERY_MODE PRE_TEST)
