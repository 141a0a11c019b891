# kernel_tests: the code page conversions, the per-thread last error and the
# named mutex (within one process and across processes).
add_executable(kernel_tests
  codepage_test.cpp
)
target_link_libraries(kernel_tests PRIVATE frelna_kernel GTest::gtest_main)
gtest_discover_tests(kernel_tests)
