# orv_glob_sources(<out-var> <dir> [EXCLUDE <regex>...])
# Collects the .cpp/.h files of a folder tree; new files are picked up at the next build.
function(orv_glob_sources out dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE _files CONFIGURE_DEPENDS
       "${dir}/*.cpp" "${dir}/*.h" "${dir}/*.c")
  foreach(_ex ${ARG_EXCLUDE})
    list(FILTER _files EXCLUDE REGEX "${_ex}")
  endforeach()
  set(${out} ${_files} PARENT_SCOPE)
endfunction()

# orv_add_test(<name> SOURCES ... [LIBS ...] [GTEST] [XVFB] [TIMEOUT s] [LABELS ...] [ENV k=v ...])
# One test executable registered with CTest. QtTest by default; GTEST links gtest_main.
# Every test runs with the offscreen platform; XVFB runs it under its own X server.
function(orv_add_test name)
  cmake_parse_arguments(ARG "GTEST;XVFB" "TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt5::Test Qt5::Core)
  if(ARG_GTEST)
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
  endif()
  if(ARG_XVFB)
    add_test(NAME ${name} COMMAND xvfb-run -a -s "-screen 0 1600x1000x24" $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set(_env
      "QT_QPA_PLATFORM=offscreen"
      "ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=0"
      "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
      "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
      "ORV_TEST_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
      "ORV_BUILD_DIR=${PROJECT_BINARY_DIR}"
      ${ARG_ENV})
  if(ARG_XVFB)
    list(REMOVE_ITEM _env "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${_env}")
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()

# orv_add_bench(<name> SOURCES ... [LIBS ...])
function(orv_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt5::Core)
  set_property(GLOBAL APPEND PROPERTY ORV_BENCHES ${name})
endfunction()
