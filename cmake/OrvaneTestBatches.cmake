# Runs a GoogleTest program's tests in batches: one ctest test per test suite (per slice of a large suite), each
# run as one process with a --gtest_filter that names its tests.
#
# One process per test paid a Qt start for every test, and for the PostgreSQL tests a private cluster start as well:
# most of the suite's time went there, not into the tests. A batch pays that once; its tests still each get their
# own fixture, and a failing batch names the failing tests in its output (ctest --output-on-failure).
#
# Tests whose name holds "Screenshot" form batches of their own with the label "screenshot", so they can be run or
# left out on their own: ctest -L screenshot / ctest -LE screenshot.
#
# The list is read from the program (--gtest_list_tests) when ctest runs, and read again only when the program is
# newer than the list made from it.

set(ORVANE_TEST_BATCH_SIZE 40 CACHE STRING "Most tests one ctest test (one process) runs")

# ctest starts the costliest batches first, so that a long one does not start last and leave the other cores idle
# while it runs. It learns each batch's time from a run (Testing/Temporary/CTestCostData.txt); before that, in a
# fresh build folder as CI's, it goes by the COST each batch is given here: its number of tests times some
# 2 seconds for a suite on both databases (a server and a database per test), a quarter of a second otherwise.
# The batches below take longer for what they wait for (a timeline of polls, slow clients, a plan's statistics)
# than their number of tests says: their seconds as measured.
set(ORVANE_BATCH_SECONDS
  test_chat_e2e/PlatformMainWindowReminders=26
  test_chat_e2e/ReminderTimeline=26
  test_chat_e2e/ChatEndToEnd=21
  test_server_races/Db/ListActionRaces=30
  test_server_plans/PgQueryPlansTest=11
  test_wire/HostileBody=11
  test_server/SlowClients=10
  test_server/HostileHttpGate=10
  test_server/DatabaseOutage=8)

function(orvane_test_batches target)
  set(_list_script ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches_include.cmake)
  file(GENERATE OUTPUT ${_list_script} CONTENT
"set(ORVANE_BATCH_CMAKE [==[${CMAKE_COMMAND}]==])
set(ORVANE_BATCH_TARGET [==[${target}]==])
set(ORVANE_BATCH_EXE [==[$<TARGET_FILE:${target}>]==])
set(ORVANE_BATCH_OUT [==[${CMAKE_CURRENT_BINARY_DIR}/${target}_batches.cmake]==])
set(ORVANE_BATCH_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(ORVANE_BATCH_SIZE [==[${ORVANE_TEST_BATCH_SIZE}]==])
set(ORVANE_BATCH_SECONDS [==[${ORVANE_BATCH_SECONDS}]==])
include([==[${CMAKE_SOURCE_DIR}/cmake/OrvaneTestBatchesList.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_list_script})
endfunction()
