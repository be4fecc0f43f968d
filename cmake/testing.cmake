# GoogleTest comes from Debian's googletest package as sources, so the same version builds natively
# and with the MinGW-w64 cross compiler (whose tests then run under Wine).
if(NOT TARGET gtest)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(${VELOMIRE_GTEST_SRC} ${CMAKE_BINARY_DIR}/_googletest EXCLUDE_FROM_ALL SYSTEM)
endif()
# velomire_test(NAME SOURCES... LIBS ... [LABELS ...]): one GoogleTest executable, registered
# with ctest under its own name, <layer>_tests or <layer>_<what>_tests, the layer being the one
# under test (win32, x11, wayland, freedesktop, runner, toolkit, renderer, view, linux). Every one
# carries the label "unit", plus LABELS: "render" for those that draw on Mesa's software OpenGL,
# "wine" for those that need Windows or Wine.
function(velomire_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} velomire_warnings GTest::gtest_main GTest::gmock)
  # One ctest entry per executable: under Wine every process start costs half a second.
  add_test(NAME ${name} COMMAND ${name})
  set(labels unit ${T_LABELS})
  set_tests_properties(${name} PROPERTIES LABELS "${labels}")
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
