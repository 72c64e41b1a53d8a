include(GoogleTest)

# pellum_add_test(<name> KIND <unit|component|browser|gui> LABELS <area>...
#                 SOURCES <file>... [LIBS <target>...] [TIMEOUT <seconds>]
#                 [OWN_PROGRAM_FOLDER])
#
# Unit and component tests also run in the sanitizer build; browser and gui
# tests (real Chromium, Qt windows) run only in the plain build.
# OWN_PROGRAM_FOLDER: the tests write files beside their own program, so the
# program gets a folder of its own and its tests never run at the same time.
function(pellum_add_test name)
  cmake_parse_arguments(T "OWN_PROGRAM_FOLDER" "KIND;TIMEOUT" "LABELS;SOURCES;LIBS" ${ARGN})
  if(NOT T_KIND MATCHES "^(unit|component|browser|gui)$")
    message(FATAL_ERROR "pellum_add_test(${name}): KIND must be unit, component, browser or gui")
  endif()
  if(PELLUM_SANITIZE AND T_KIND MATCHES "^(browser|gui)$")
    return()
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${name} ${T_SOURCES})
  # apart from the program, so that files beside the program are not beside the tests
  set(program_folder ${CMAKE_BINARY_DIR}/tests-bin)
  set(extra_properties "")
  if(T_OWN_PROGRAM_FOLDER)
    set(program_folder ${program_folder}/${name})
    set(extra_properties " RESOURCE_LOCK ${name}")
  endif()
  # A browser test drives Chromium, chromedriver and a fake portal at once: counted as
  # three, a full machine's worth of them no longer starves their downloads of time.
  if(T_KIND STREQUAL "browser")
    string(APPEND extra_properties " PROCESSORS 3")
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${program_folder})
  target_link_libraries(${name} PRIVATE ${T_LIBS} pellum_test_support GTest::gmock GTest::gtest_main)
  set(env "PELLUM_TEST_KIND=${T_KIND}")
  if(PELLUM_SANITIZE)
    list(APPEND env
      "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1"
      "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
      "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0")
  endif()
  if(T_KIND STREQUAL "gui")
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES)
  # gtest_discover_tests splits list-valued properties, so labels, time-out and
  # environment are set by a file of our own, read after the discovered tests.
  set(labels ${T_LABELS} ${T_KIND})
  set(properties_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
  file(WRITE ${properties_file}
    "if(${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${labels}\" TIMEOUT ${T_TIMEOUT}\n"
    "    ENVIRONMENT \"${env}\"${extra_properties})\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${properties_file})
endfunction()
