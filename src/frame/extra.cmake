# The region table of China, shared with the platform server (data/regions.tsv), compiled into the client.
qt_add_resources(frame frame_regions
  PREFIX "/frame"
  BASE "${CMAKE_SOURCE_DIR}/data"
  FILES "${CMAKE_SOURCE_DIR}/data/regions.tsv")
