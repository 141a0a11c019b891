# platform_tests: the window manager on the headless backend: queue order,
# timers, default processing, windows, dialog boxes.
add_executable(platform_tests
  default_window_proc_test.cpp
  dialog_box_test.cpp
  message_queue_test.cpp
  timers_test.cpp
  user_fixture.cpp
  window_test.cpp
)
target_link_libraries(platform_tests PRIVATE
  frelna_resources frelna_res
  "$<LINK_GROUP:RESCAN,frelna_platform,frelna_backend_headless>"
  GTest::gtest_main)
gtest_discover_tests(platform_tests)
