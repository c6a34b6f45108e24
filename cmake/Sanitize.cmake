# Sanitizer builds for developers: -DORVANE_SANITIZE=address (AddressSanitizer with UndefinedBehaviorSanitizer and
# LeakSanitizer) or -DORVANE_SANITIZE=thread (ThreadSanitizer). scripts/test --sanitize address|thread builds into a
# folder of its own and runs the suite with the runtime options below. Off by default: CI builds the plain program.
# -DORVANE_SANITIZE=fuzzer (clang only, scripts/fuzz) adds libFuzzer's coverage to every library besides ASan and
# UBSan, so that the fuzz targets learn from the code they call, not only from their own harness.
set(ORVANE_SANITIZE "" CACHE STRING
    "Build with sanitizers: address (ASan + UBSan), thread (TSan) or fuzzer (libFuzzer coverage + ASan + UBSan)")
set_property(CACHE ORVANE_SANITIZE PROPERTY STRINGS "" address thread fuzzer)

if(ORVANE_SANITIZE STREQUAL "address")
  # Every report stops the test that made it, so a run is clean only when no test failed.
  set(_orvane_sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=all)
elseif(ORVANE_SANITIZE STREQUAL "thread")
  set(_orvane_sanitize_flags -fsanitize=thread)
elseif(ORVANE_SANITIZE STREQUAL "fuzzer")
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ORVANE_SANITIZE=fuzzer needs clang (-DCMAKE_CXX_COMPILER=clang++)")
  endif()
  # fuzzer-no-link: the coverage counters without libFuzzer's main, which only the fuzz targets link.
  set(_orvane_sanitize_flags -fsanitize=fuzzer-no-link,address,undefined)
elseif(NOT ORVANE_SANITIZE STREQUAL "")
  message(FATAL_ERROR "ORVANE_SANITIZE must be address, thread, fuzzer or empty, not '${ORVANE_SANITIZE}'")
endif()

if(_orvane_sanitize_flags)
  # Frame pointers and line tables make the reports' stacks readable at a small cost in size. -O1 (after the build
  # type's own level, so it wins) builds much faster than -O3 with the sanitizers' code and runs about as fast.
  add_compile_options(${_orvane_sanitize_flags} -O1 -fno-omit-frame-pointer -g1)
  add_link_options(${_orvane_sanitize_flags})
endif()
