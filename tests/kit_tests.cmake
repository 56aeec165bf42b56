# The kit's tests: drawing, sound, input, file opening and the scripted back
# end's own interface in one binary on the scripted kit; the window back end under X.

# The probe program, once with each back end.
add_executable(window_probe ${CMAKE_CURRENT_SOURCE_DIR}/window_probe.cpp)
target_link_libraries(window_probe PRIVATE kit_window kit_main)
add_executable(window_probe_scripted ${CMAKE_CURRENT_SOURCE_DIR}/window_probe.cpp)
target_link_libraries(window_probe_scripted PRIVATE kit_scripted kit_main)

pkg_check_modules(KIT_TEST_VORBISENC REQUIRED IMPORTED_TARGET vorbisenc)

add_executable(kit_tests
  ${CMAKE_CURRENT_SOURCE_DIR}/kit_drawing_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/kit_sound_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/kit_input_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/kit_script_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/kit_file_test.cpp)
target_link_libraries(kit_tests PRIVATE kit_scripted PkgConfig::KIT_TEST_VORBISENC GTest::gtest_main)
target_compile_definitions(kit_tests PRIVATE WINDOW_PROBE_SCRIPTED="$<TARGET_FILE:window_probe_scripted>")
add_dependencies(kit_tests window_probe_scripted)
gtest_discover_tests(kit_tests DISCOVERY_TIMEOUT ${TEST_LIST_SECONDS})

add_executable(kit_window_tests ${CMAKE_CURRENT_SOURCE_DIR}/kit_window_test.cpp)
target_link_libraries(kit_window_tests PRIVATE kit_core GTest::gtest_main)
target_compile_definitions(kit_window_tests PRIVATE WINDOW_PROBE="$<TARGET_FILE:window_probe>")
add_dependencies(kit_window_tests window_probe)
# Tests that share the X display must not run at once: keys go to whichever
# window has the focus.
gtest_discover_tests(kit_window_tests DISCOVERY_TIMEOUT ${TEST_LIST_SECONDS} PROPERTIES LABELS display RESOURCE_LOCK x_display)
