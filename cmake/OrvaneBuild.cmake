# How the targets are compiled and linked, beside what they are (CMakeLists.txt). Included after orvane_flags.
#
# A clean build on a small machine is what CI pays for at every run, so the build is lean by default:
# - the libraries and the test programs compile in unity batches: each batch parses the Qt headers once for several
#   sources;
# - everything links with lld: the test programs link the whole client and server, and the default linker spent
#   most of the build's wall time on those links.

# A target's moc runs as soon as its own sources are there: by default CMake held it until every library the target
# links was built, which ran the libraries' builds one after another.
set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)

option(ORVANE_UNITY "Compile the sources of each library and test program in batches (unity build)" ON)
set(ORVANE_UNITY_BATCH 16 CACHE STRING "Sources per unity batch")
option(ORVANE_WERROR "Fail the build on a compiler warning (CI)" OFF)

find_program(ORVANE_LLD ld.lld)
if(ORVANE_LLD)
  target_link_options(orvane_flags INTERFACE -fuse-ld=lld)
endif()

# Every target of ours is held to it: the libraries, modules and programs, the test and benchmark programs too.
function(orvane_strict target)
  if(ORVANE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The test programs' own code is compiled without optimisation: it is most of the sources CI compiles, and the
# optimiser spent a fifth to a third of their compile time on code that runs once. What they test stays as the
# build type makes it: the libraries, the test support library (the benchmarks run its fixtures too), the programs.
set(ORVANE_TEST_CODE_OPTIONS -O0 CACHE STRING "Compile options of the test programs' own sources")
function(orvane_test_code target)
  target_compile_options(${target} PRIVATE ${ORVANE_TEST_CODE_OPTIONS})
endfunction()

# Sources compiled on their own: each declares file-local names (in an anonymous namespace) that another source
# of its library or test program declares too, which one unity batch cannot hold. A new source that clashes so goes
# here, or gives its local names a more particular spelling (the server's areas and the tests do).
set(ORVANE_UNITY_APART
  server/Session.cpp
  src/aftersales/returns/uReturngoodManage.cpp
  src/aftersales/returns/uReturngoodsApply.cpp
  src/chat/pages/kqPanelGrid.Tabs.MembersPage.cpp
  src/chat/tools/kqChat.HWXMsgList.cpp
  src/company/account/uCorpAccount.cpp
  src/company/account/uRefundApplyManage.cpp
  src/company/accounts/uCompanyBankDetail.cpp
  src/company/accounts/uCompanyBankManage.cpp
  src/company/accounts/uCompanyDlvAdressDetail.cpp
  src/company/accounts/uCompanyDlvAdressManage.cpp
  src/company/owners/uCarOwnerCompanyDetail.cpp
  src/company/owners/uCarOwnerCompanyManage.cpp
  src/company/owners/uCarOwnerCompanySel.cpp
  src/company/staff/uCompanyDepartDetail.cpp
  src/company/staff/uCompanyDepartSel.cpp
  src/company/staff/uCompanyDepartment.cpp
  src/company/staff/uCompanyStaff.cpp
  src/company/staff/uCompanyStaffSel.cpp
  src/company/uCompanyRegister.cpp
  src/enquiry/wizard/uEnquiryGuideOverview.cpp
  src/enquiry/wizard/uEnquiryGuideParts.cpp
  src/enquiry/wizard/uEnquiryGuideVehicle.cpp
  src/frame/uNewsDlg.cpp
  src/purchasing/delivery/list/uAccessoriesDelivery.Cards.cpp
  src/purchasing/delivery/list/uAccessoriesDelivery.cpp
  src/purchasing/delivery/uDeliveryOrderDetail.cpp
  src/purchasing/payment/uRechargeEdit.cpp
  src/remote/RpcTransport.cpp
  # Qt's private headers bring platform macros no other source should see.
  src/platform/widgets/BatchedWakeUps.cpp
  # Not a clash: the test support library's main() must stay a member of its own, or every program that links
  # the library for other names (the benchmarks have their own main) would get a second one.
  tests/support/TestMain.cpp)

# Called for each static library of ours.
function(orvane_unity target)
  if(ORVANE_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ORVANE_UNITY_BATCH})
    get_target_property(_srcs ${target} SOURCES)
    foreach(_src IN LISTS _srcs)
      file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR} ${_src})
      if(_rel IN_LIST ORVANE_UNITY_APART)
        set_source_files_properties(${_src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endif()
endfunction()

# A test or benchmark program that starts our programs is linked only once they are built: `scripts/build test_x`
# brings them up to date. Only its link waits for them, not its compiling, which needs none of them.
function(orvane_runs_programs target)
  foreach(_program IN LISTS ARGN)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS $<TARGET_FILE:${_program}>)
  endforeach()
endfunction()
