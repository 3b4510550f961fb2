# CMake generated Testfile for 
# Source directory: /work/main/tests
# Build directory: /work/main/build/native/tests
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/main/build/native/tests/korvanix-unit-tests[1]_include.cmake")
include("/work/main/build/native/tests/korvanix-alloc-test[1]_include.cmake")
add_test([=[sim.cli]=] "/work/main/tests/sim_cli_test.sh" "/work/main/build/native/korvanix-sim")
set_tests_properties([=[sim.cli]=] PROPERTIES  _BACKTRACE_TRIPLES "/work/main/tests/CMakeLists.txt;34;add_test;/work/main/tests/CMakeLists.txt;0;")
