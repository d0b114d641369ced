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
  if(name MATCHES "^bench_")
    message(FATAL_ERROR "test ${name}: the bench_ prefix belongs to the benchmarks")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt5::Test Qt5::Core)
  if(ARG_GTEST)
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
  endif()
  if(ARG_XVFB)
    add_test(NAME ${name} COMMAND bash ${PROJECT_SOURCE_DIR}/tests/xvfb-test.sh $<TARGET_FILE:${name}>)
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
# Benchmark names start with bench_, so that they never clash with a test of the same subject
# when tests and benchmarks are configured together.
function(orv_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT name MATCHES "^bench_")
    message(FATAL_ERROR "benchmark ${name}: its name must start with bench_")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt5::Core)
  set_property(GLOBAL APPEND PROPERTY ORV_BENCHES ${name})
endfunction()

# orv_add_catalogues(<out-var> <name> <ts>...)
# Compiles the .ts files with lrelease at build time and puts the .qm files into a resource under
# :/languages (file names kept). <out-var> receives the resource's generated source; <name>
# must be unique among the resources linked into one program.
function(orv_add_catalogues out name)
  set(_qm_dir ${CMAKE_CURRENT_BINARY_DIR}/${name})
  set_source_files_properties(${ARGN} PROPERTIES OUTPUT_LOCATION ${_qm_dir})
  qt5_add_translation(_orv_catalogue_qm ${ARGN})
  set(_entries "")
  foreach(_qm ${_orv_catalogue_qm})
    get_filename_component(_qm_name ${_qm} NAME)
    string(APPEND _entries "    <file alias=\"${_qm_name}\">${_qm}</file>\n")
  endforeach()
  set(_qrc ${CMAKE_CURRENT_BINARY_DIR}/${name}.qrc)
  file(CONFIGURE OUTPUT ${_qrc}
       CONTENT "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/languages\">\n${_entries}  </qresource>\n</RCC>\n")
  qt5_add_resources(_rcc ${_qrc})
  set(${out} ${_rcc} PARENT_SCOPE)
endfunction()

# orv_add_test_run(<name> <test> [ENV k=v ...])
# One more CTest run of an existing test's executable, with its environment plus the given one.
function(orv_add_test_run name test)
  cmake_parse_arguments(ARG "" "" "ENV" ${ARGN})
  get_test_property(${test} ENVIRONMENT _env)
  get_test_property(${test} TIMEOUT _timeout)
  add_test(NAME ${name} COMMAND ${test})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${_timeout} ENVIRONMENT "${_env};${ARG_ENV}")
endfunction()
