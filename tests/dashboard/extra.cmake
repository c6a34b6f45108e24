# The tests read the pie chart the dashboard loaded from the chart module through Qt Charts' own classes.
target_link_libraries(test_dashboard PRIVATE Qt6::Charts)
