target_compile_definitions(test_support PUBLIC ORVANE_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
