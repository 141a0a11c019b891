# SPDX-License-Identifier: MIT
# command_line_tests: what --help, --version and a bad command line write, and
# the exit status of each.
add_executable(command_line_tests command_line_test.cpp)
target_link_libraries(command_line_tests PRIVATE frelna_command_line GTest::gtest_main)
target_compile_definitions(command_line_tests PRIVATE PROJECT_VERSION="${PROJECT_VERSION}")
gtest_discover_tests(command_line_tests PROPERTIES LABELS unit)
