# kernel_tests: the code page conversions, the per-thread last error and the
# named mutex (within one process and across processes, the other process
# being kernel_mutex_probe; and where it lives when its places are squatted).
add_executable(kernel_mutex_probe kernel_mutex_probe.cpp)
target_link_libraries(kernel_mutex_probe PRIVATE frelna_kernel)

add_executable(kernel_tests
  codepage_test.cpp
  kernel_last_error_test.cpp
  kernel_mutex_directory_test.cpp
  kernel_mutex_places_test.cpp
  kernel_mutex_test.cpp
)
target_link_libraries(kernel_tests PRIVATE frelna_kernel GTest::gtest_main)
target_compile_definitions(kernel_tests PRIVATE
  KERNEL_MUTEX_PROBE="$<TARGET_FILE:kernel_mutex_probe>")
add_dependencies(kernel_tests kernel_mutex_probe)
gtest_discover_tests(kernel_tests)
