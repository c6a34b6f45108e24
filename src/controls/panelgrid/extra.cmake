# Timing of grid builds (Google Benchmark); not a test, run by hand: bench_panelgrid
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(bench_panelgrid ${CMAKE_SOURCE_DIR}/tests/controls/panelgrid/bench/PanelGridBench.cc)
  target_link_libraries(bench_panelgrid PRIVATE controls_panelgrid benchmark::benchmark)
endif()
