# GoogleTest comes from Debian's googletest package as sources, so the same version builds natively
# and with the MinGW-w64 cross compiler (whose tests then run under Wine).
if(NOT TARGET gtest)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(${VELOMIRE_GTEST_SRC} ${CMAKE_BINARY_DIR}/_googletest EXCLUDE_FROM_ALL SYSTEM)
endif()
# The main of every unit-test executable: a run whose cases were all skipped exits 77.
add_library(velomire_unit_main STATIC ${PROJECT_SOURCE_DIR}/tests/unit_main.cpp)
target_link_libraries(velomire_unit_main PUBLIC GTest::gtest PRIVATE velomire_warnings)

# velomire_test(NAME SOURCES... LIBS ... [LABELS ...] [MAY_SKIP Suite.Case...] [PROPERTIES ...]):
# one GoogleTest executable, registered with ctest under its own name, <layer>_tests or
# <layer>_<what>_tests, the layer being the one under test (win32, x11, wayland, freedesktop,
# runner, toolkit, renderer, view, linux). Every one carries the label "unit", plus LABELS:
# "render" for those that draw on Mesa's software OpenGL, "wine" for those that need Windows or
# Wine. A run whose cases were all skipped shows as skipped. A case that may skip where the
# others run (MAY_SKIP) runs apart, as the entry NAME.Suite.Case, so that its skip shows too;
# NAME runs the rest. PROPERTIES are ctest's, for every entry.
function(velomire_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS;MAY_SKIP;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} velomire_warnings velomire_unit_main
                        GTest::gmock)
  # One ctest entry per executable and per case that may skip: under Wine every process start
  # costs half a second.
  set(entries ${name})
  set(rest "")
  foreach(case IN LISTS T_MAY_SKIP)
    add_test(NAME ${name}.${case} COMMAND ${name} --gtest_filter=${case})
    list(APPEND entries ${name}.${case})
    string(APPEND rest ":${case}")
  endforeach()
  if(rest)
    string(SUBSTRING "${rest}" 1 -1 rest)
    add_test(NAME ${name} COMMAND ${name} --gtest_filter=-${rest})
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set(labels unit ${T_LABELS})
  set_tests_properties(${entries} PROPERTIES LABELS "${labels}" SKIP_RETURN_CODE 77
                       ${T_PROPERTIES})
endfunction()

# The sanitizers' run-time options for every test of a sanitized build, however ctest is run
# (preset or test directory): a file that ctest reads before it starts any test sets them in
# its own environment, which every test inherits. LeakSanitizer reads the one suppressions file
# for Mesa's own allocations (tests/mesa_leaks.supp) and prints nothing of what it suppressed,
# so a test's check that standard error stays empty still holds; leak detection itself stays
# on. Options already in LSAN_OPTIONS are kept (ours come last and win). A test that needs more
# suppressions gives the program a copy of that file with its own added.
if(VELOMIRE_SANITIZE AND NOT WIN32)
  set(_lsan "suppressions=${PROJECT_SOURCE_DIR}/tests/mesa_leaks.supp:print_suppressions=0")
  file(WRITE ${CMAKE_BINARY_DIR}/sanitizer_options.cmake
       "set(ENV{LSAN_OPTIONS} \"\$ENV{LSAN_OPTIONS}:${_lsan}\")\n")
  set_property(DIRECTORY APPEND PROPERTY
               TEST_INCLUDE_FILES ${CMAKE_BINARY_DIR}/sanitizer_options.cmake)
endif()
