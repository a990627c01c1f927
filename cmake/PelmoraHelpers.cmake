# The processor family's kernels: *_x86.cpp on x86 targets, *_portable.cpp everywhere else.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86|x86)$")
  set(PELMORA_PROCESSOR_FAMILY x86)
else()
  set(PELMORA_PROCESSOR_FAMILY portable)
endif()

# pelmora_core_library(NAME DIR): a static library of every .cpp in DIR, where files named
# *_posix.cpp or *_win32.cpp are taken only on their own platform, and *_x86.cpp or
# *_portable.cpp only for their processor family.
function(pelmora_core_library name)
  file(GLOB all_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  set(sources "")
  foreach(src IN LISTS all_sources)
    if(src MATCHES "_(x86|portable)\\.cpp$")
      if(src MATCHES "_${PELMORA_PROCESSOR_FAMILY}\\.cpp$")
        list(APPEND sources "${src}")
      endif()
    elseif(src MATCHES "_(posix|win32)\\.cpp$")
      if(src MATCHES "_${PELMORA_PLATFORM}\\.cpp$")
        list(APPEND sources "${src}")
      endif()
    else()
      list(APPEND sources "${src}")
    endif()
  endforeach()
  if(NOT sources)
    # A folder whose sources are not written yet still configures.
    set(placeholder "${CMAKE_CURRENT_BINARY_DIR}/${name}_placeholder.cpp")
    file(WRITE "${placeholder}" "")
    list(APPEND sources "${placeholder}")
  endif()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PRIVATE pelmora_warnings)
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
endfunction()

# GoogleTest: the system's package on a native build; on a cross build there is no GoogleTest for
# the target, so it is built here from Debian's sources (package googletest), never downloaded.
set(PELMORA_GOOGLETEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH
    "GoogleTest sources that a cross build compiles for its target")
# Natively every test case is its own CTest test. Across an emulator each CTest test costs one
# start of the emulator, so there a test program is one CTest test instead.
if(CMAKE_CROSSCOMPILING)
  set(pelmora_discover_default OFF)
else()
  set(pelmora_discover_default ON)
endif()
option(PELMORA_GTEST_DISCOVERY "Register every GoogleTest case as its own CTest test"
       ${pelmora_discover_default})

macro(pelmora_provide_gtest)
  if(CMAKE_CROSSCOMPILING)
    if(NOT TARGET gtest)
      set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
      set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
      add_subdirectory("${PELMORA_GOOGLETEST_SOURCE_DIR}" "${PROJECT_BINARY_DIR}/googletest"
                       EXCLUDE_FROM_ALL SYSTEM)
    endif()
    foreach(lib IN ITEMS gtest gtest_main gmock gmock_main)
      if(TARGET ${lib} AND NOT TARGET GTest::${lib})
        add_library(GTest::${lib} ALIAS ${lib})
      endif()
    endforeach()
  else()
    find_package(GTest REQUIRED)
  endif()
endmacro()

# pelmora_gtest_folder(LIBS...): one test program per *_test.cpp in the current folder, so that
# a fault in one test file never hides the others. Files named *_posix_test.cpp or *_win32_test.cpp
# are built only on that platform. Every *_support.cpp of the folder is linked into each program,
# *_support_posix.cpp and *_support_win32.cpp only on their own platform.
function(pelmora_gtest_folder)
  pelmora_provide_gtest()
  include(GoogleTest)
  file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp")
  file(GLOB helpers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_support.cpp"
       "${CMAKE_CURRENT_SOURCE_DIR}/*_support_${PELMORA_PLATFORM}.cpp")
  get_filename_component(folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  # The helpers are compiled once per folder, not once per test program: with dozens of programs
  # per folder, recompiling them was a large share of the build.
  set(support "")
  if(helpers)
    set(support "${folder}_test_support")
    add_library(${support} OBJECT ${helpers})
    target_link_libraries(${support} PUBLIC ${ARGN} GTest::gtest PRIVATE pelmora_warnings)
    target_include_directories(${support} PUBLIC "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/tests")
  endif()
  foreach(src IN LISTS tests)
    if(src MATCHES "_(posix|win32)_test\\.cpp$" AND NOT src MATCHES "_${PELMORA_PLATFORM}_test\\.cpp$")
      continue()
    endif()
    get_filename_component(base "${src}" NAME_WE)
    set(target "${folder}_${base}")
    add_executable(${target} "${src}")
    target_link_libraries(${target} PRIVATE ${support} ${ARGN} GTest::gtest GTest::gtest_main
                                            pelmora_warnings)
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/tests")
    if(PELMORA_GTEST_DISCOVERY)
      gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                           PROPERTIES LABELS "${folder}")
    else()
      add_test(NAME ${target} COMMAND ${target})
      set_tests_properties(${target} PROPERTIES LABELS "${folder}")
    endif()
  endforeach()
endfunction()

# pelmora_gtest_under_zones(TARGET ZONES...): runs a test program once more per time zone, with
# TZ set before the process starts (a Windows program under Wine takes its zone from the TZ that
# Wine was started with; changing it inside the process changes nothing).
function(pelmora_gtest_under_zones target)
  foreach(zone IN LISTS ARGN)
    string(MAKE_C_IDENTIFIER "${zone}" zone_id)
    add_test(NAME ${target}_${zone_id} COMMAND ${target})
    get_filename_component(folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
    set_tests_properties(${target}_${zone_id} PROPERTIES ENVIRONMENT "TZ=${zone}"
                         LABELS "${folder}")
  endforeach()
endfunction()
