# A borderless window's place is read from the X server through xcb (libxcb1-dev in scripts/setup).
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
target_link_libraries(platform_widgets PUBLIC PkgConfig::XCB)
