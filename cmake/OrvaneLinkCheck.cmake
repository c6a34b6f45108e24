# Link what is included, include what is linked: each target of ours is named here with the files it compiles, and
# at the end of the configure step the project libraries it links directly go with them into link-check.txt, which
# scripts/check-links compares with the #include lines of those files (the ctest test CheckLinks.IncludesMatchLinks).
#
# kind library: a static or interface library (orvane_library), its files are its folder;
# kind module:  a module loaded at run time (orvane_module), its folder is also the interface the program loads;
# kind program: a program, its files are its sources.
# mode exact:   links exactly the libraries it includes;
# mode reach:   what it includes is reachable through its links (test and benchmark programs);
# mode headers: links none of our libraries, takes only headers (modules).

function(orvane_link_check target kind mode)
  file(RELATIVE_PATH _listfile ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_LIST_FILE})
  set_property(GLOBAL APPEND PROPERTY ORVANE_LINK_CHECK_TARGETS ${target})
  set_property(GLOBAL PROPERTY ORVANE_LINK_CHECK_${target} "${kind};${mode};${_listfile};${ARGN}")
endfunction()

# A program's files: its C++ sources and headers in the source tree.
function(orvane_link_check_program target mode)
  get_target_property(_srcs ${target} SOURCES)
  get_target_property(_dir ${target} SOURCE_DIR)
  set(_files)
  foreach(_s IN LISTS _srcs)
    if(_s MATCHES "\\.(cpp|h)$")
      cmake_path(ABSOLUTE_PATH _s BASE_DIRECTORY ${_dir} NORMALIZE)
      list(APPEND _files ${_s})
    endif()
  endforeach()
  orvane_link_check(${target} program ${mode} ${_files})
endfunction()

# Called once every target is made (their extra.cmake files may add links after the target is named).
function(orvane_link_check_manifest out)
  get_property(_targets GLOBAL PROPERTY ORVANE_LINK_CHECK_TARGETS)
  set(_text "# kind name mode listfile | files or folder | direct links (written by cmake/OrvaneLinkCheck.cmake)\n")
  foreach(_t IN LISTS _targets)
    get_property(_entry GLOBAL PROPERTY ORVANE_LINK_CHECK_${_t})
    list(POP_FRONT _entry _kind _mode _listfile)
    get_target_property(_type ${_t} TYPE)
    if(_type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(_links ${_t} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(_links ${_t} LINK_LIBRARIES)
    endif()
    if(NOT _links)
      set(_links)
    endif()
    string(APPEND _text "${_kind} ${_t} ${_mode} ${_listfile} |${_entry}|${_links}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${out} CONTENT "${_text}" @ONLY)
endfunction()
