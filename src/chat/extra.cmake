# The chat's global hotkeys grab their keys on X11 through xcb (libxcb1-dev in scripts/setup).
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
target_link_libraries(chat PUBLIC PkgConfig::XCB)
