# Timing of one page of enquiry cards (Google Benchmark); not a test, run by hand: bench_enquiry_cards
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(bench_enquiry_cards ${CMAKE_SOURCE_DIR}/tests/enquiry/bench/EnquiryCardsBench.cc)
  target_link_libraries(bench_enquiry_cards PRIVATE enquiry benchmark::benchmark)
endif()
