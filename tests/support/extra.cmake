target_compile_definitions(test_support PUBLIC ORVANE_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")

# The wire decoder's libFuzzer target, only where the compiler has libFuzzer (clang); not part of the default build.
# Built by scripts/fuzz with -DORVANE_SANITIZE=fuzzer, so the codec and the parameter text it calls carry coverage
# too; in any other clang build only the harness itself would.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_executable(fuzz_rpc_codec EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tests/wire/RpcCodecFuzz.cpp)
  target_compile_options(fuzz_rpc_codec PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(fuzz_rpc_codec PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(fuzz_rpc_codec PRIVATE platform_core)
  orvane_strict(fuzz_rpc_codec)
endif()
