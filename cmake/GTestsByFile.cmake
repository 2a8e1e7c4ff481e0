# CTest entries for a GoogleTest program, one per source file: each entry runs
# the tests of its file in one process (--gtest_filter naming each of them),
# so that a program whose every process starts a toolkit and a window pays
# that once a file rather than once a test. As with gtest_discover_tests'
# PRE_TEST mode, the tests are listed by the program itself when ctest
# starts (again whenever the program was rebuilt), so the entries follow the
# sources without a new configure step; GoogleTest's JSON listing gives each
# test's file.
#
#   pelastrum_gtests_by_file(TARGET
#     [BASE dir]                 entries are named <PREFIX><file relative to
#     [PREFIX text]              BASE, without its extension>
#     [ALONE suite...]           these suites' tests get an entry each, named
#                                <PREFIX><suite>.<test>, and start first
#                                (tests of a minute or more, which ctest can
#                                then run side by side)
#     [PROPERTIES name value...] set on every entry)
#
# Without timings of an earlier run, ctest starts the entries with the most
# tests first (their COST: the number of their tests; an ALONE test counts as
# all of them), so that long ones do not start last.
#
# A failing entry names its failing tests in GoogleTest's own output (ctest
# --output-on-failure shows it). A test that skips itself leaves its entry
# passed and says so in that output: a skip never hides a failure beside it.

# ctest includes this file in script mode, where the policies default to
# those of CMake 2.x unless a GoogleTest discovery script ran first in the
# same ctest run: the writer's if(... IN_LIST ...) needs CMP0057 set here.
cmake_policy(SET CMP0057 NEW)

set(_PELASTRUM_GTESTS_BY_FILE_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(pelastrum_gtests_by_file target)
  cmake_parse_arguments(arg "" "BASE;PREFIX" "ALONE;PROPERTIES" ${ARGN})
  if(NOT arg_BASE)
    set(arg_BASE ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_by_file")
  # The list of entries is written at ctest time; this file, read by ctest,
  # writes it again when the program, this file or the module is newer.
  # (Single-configuration generators only: the entries name one program.)
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT
"set(program [==[$<TARGET_FILE:${target}>]==])
set(entries [==[${base}_entries.cmake]==])
set(module [==[${_PELASTRUM_GTESTS_BY_FILE_SCRIPT}]==])
if(NOT EXISTS \"\${program}\")
  add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])
  return()
endif()
if(NOT EXISTS \"\${entries}\" OR NOT \"\${entries}\" IS_NEWER_THAN \"\${program}\" OR
   NOT \"\${entries}\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\" OR
   NOT \"\${entries}\" IS_NEWER_THAN \"\${module}\")
  include(\"\${module}\")
  pelastrum_gtests_by_file_write(
    PROGRAM \"\${program}\"
    OUTPUT \"\${entries}\"
    WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==]
    BASE [==[${arg_BASE}]==]
    PREFIX [==[${arg_PREFIX}]==]
    ALONE [==[${arg_ALONE}]==]
    PROPERTIES [==[${arg_PROPERTIES}]==])
endif()
include(\"\${entries}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()

# Run by ctest: lists the program's tests and writes the add_test and
# set_tests_properties lines of its entries to OUTPUT.
function(pelastrum_gtests_by_file_write)
  cmake_parse_arguments(arg "" "PROGRAM;OUTPUT;WORKING_DIRECTORY;BASE;PREFIX" "ALONE;PROPERTIES"
                        ${ARGN})
  set(json "${arg_OUTPUT}.json")
  file(REMOVE "${json}")
  execute_process(COMMAND "${arg_PROGRAM}" --gtest_list_tests "--gtest_output=json:${json}"
                  WORKING_DIRECTORY "${arg_WORKING_DIRECTORY}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output
                  TIMEOUT 60)
  if(NOT status EQUAL 0 OR NOT EXISTS "${json}")
    message(FATAL_ERROR "Listing the tests of ${arg_PROGRAM} failed (${status}):\n${output}")
  endif()
  file(READ "${json}" listing)

  set(files "")  # source files in the order of their first test
  set(count 0)   # tests listed
  set(alone "")  # full names of the tests that run alone
  string(JSON suites LENGTH "${listing}" testsuites)
  math(EXPR last_suite "${suites} - 1")
  foreach(s RANGE ${last_suite})
    string(JSON suite GET "${listing}" testsuites ${s})
    string(JSON suite_name GET "${suite}" name)
    string(JSON tests LENGTH "${suite}" testsuite)
    math(EXPR last_test "${tests} - 1")
    foreach(t RANGE ${last_test})
      string(JSON test GET "${suite}" testsuite ${t})
      string(JSON test_name GET "${test}" name)
      if(suite_name MATCHES "^DISABLED_|/DISABLED_" OR test_name MATCHES "^DISABLED_")
        continue()
      endif()
      math(EXPR count "${count} + 1")
      if(suite_name IN_LIST arg_ALONE)
        list(APPEND alone "${suite_name}.${test_name}")
        continue()
      endif()
      string(JSON file GET "${test}" file)
      file(RELATIVE_PATH file "${arg_BASE}" "${file}")
      string(REGEX REPLACE "\\.[^./]*$" "" file "${file}")
      string(MAKE_C_IDENTIFIER "${file}" key)
      if(NOT DEFINED "tests_${key}")
        list(APPEND files "${file}")
        set("tests_${key}" "")
        set("count_${key}" 0)
      endif()
      math(EXPR "count_${key}" "${count_${key}} + 1")
      # ":" separates the names of a filter; list() would take ";" apart.
      if("${tests_${key}}" STREQUAL "")
        set("tests_${key}" "${suite_name}.${test_name}")
      else()
        string(APPEND "tests_${key}" ":${suite_name}.${test_name}")
      endif()
    endforeach()
  endforeach()

  set(out "")
  macro(add_entry name filter cost)
    string(APPEND out "add_test([==[${name}]==] [==[${arg_PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n")
    string(APPEND out "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY "
                      "[==[${arg_WORKING_DIRECTORY}]==] COST ${cost}")
    set(property_list "${arg_PROPERTIES}")
    while(property_list)
      list(POP_FRONT property_list property value)
      string(APPEND out " ${property} [==[${value}]==]")
    endwhile()
    string(APPEND out ")\n")
  endmacro()
  foreach(test IN LISTS alone)
    add_entry("${arg_PREFIX}${test}" "${test}" ${count})
  endforeach()
  foreach(file IN LISTS files)
    string(MAKE_C_IDENTIFIER "${file}" key)
    add_entry("${arg_PREFIX}${file}" "${tests_${key}}" ${count_${key}})
  endforeach()
  file(WRITE "${arg_OUTPUT}" "${out}")
endfunction()
