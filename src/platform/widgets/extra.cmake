# A borderless window's place is read from the X server through xcb (libxcb1-dev in scripts/setup).
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
target_link_libraries(platform_widgets PUBLIC PkgConfig::XCB)
# Qt's private core headers, for BatchedWakeUps alone: it stands in front of the GUI thread's event dispatcher.
target_link_libraries(platform_widgets PRIVATE Qt6::CorePrivate)
