# cmake -DPROGRAM=… -DWORLD=… -DOUT=… -DWORKDIR=… -DTIMEOUT=s -DKEYRING=0|1 -P test_suites.cmake
#
# Lists the tests of one test program and writes OUT: one CTest test per test suite, which runs that
# suite's tests in one process in a world of its own (own-world). Starting a sanitized Qt process in a
# fresh network namespace, with its own bus and keyring, costs more than most tests do: one process
# per suite instead of one per test makes the run about three times cheaper. Inside the process each
# test still starts on fresh ground (tests/support/test_world.cpp), and the test main stops a test
# that runs longer than TIMEOUT seconds, naming it.

execute_process(COMMAND "${WORLD}" "${PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKDIR}" OUTPUT_VARIABLE listing RESULT_VARIABLE listed TIMEOUT 120)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${listed}):\n${listing}")
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.")        # "Suite." or "Prefix/Suite/0.  # TypeParam = …"
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(count_${suite} 0)
  elseif(line MATCHES "^  [^ ]" AND suite)  # "  Test" or "  Case/0  # GetParam() = …"
    math(EXPR count_${suite} "${count_${suite}} + 1")
  endif()
endforeach()

set(environment "IVRA_TEST_TIMEOUT=${TIMEOUT}")
set(labels "")
if(KEYRING)
  string(APPEND environment ";OWN_WORLD_KEYRING=1")
  set(labels " LABELS keyring")
endif()

set(script "")
foreach(suite IN LISTS suites)
  # The per-test limit is enforced inside; this one only catches a process that never ends.
  math(EXPR limit "${TIMEOUT} * ${count_${suite}} + 60")
  string(APPEND script
    "add_test([==[${suite}]==] \"${WORLD}\" \"${PROGRAM}\" [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY \"${WORKDIR}\" TIMEOUT ${limit}"
    " ENVIRONMENT [==[${environment}]==]${labels})\n")
endforeach()
file(WRITE "${OUT}" "${script}")
