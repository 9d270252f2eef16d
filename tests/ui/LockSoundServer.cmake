# Read by CTest after the window tests were discovered: each of them also holds the sound server
# (the accessibility tests drive the same window).
foreach(_test IN LISTS test_ui_TESTS test_accessibility_TESTS)
  set_tests_properties("${_test}" PROPERTIES RESOURCE_LOCK "display;sound_server")
endforeach()
