# resources_tests: the loader and the format readers against the compiled
# app.res, and against truncated and damaged copies of it.
add_executable(resources_tests
  resources_test.cpp
)
target_link_libraries(resources_tests PRIVATE frelna_resources GTest::gtest_main)
gtest_discover_tests(resources_tests)
target_compile_definitions(resources_tests PRIVATE
  FRELNA_ICON_SOURCE="${PROJECT_SOURCE_DIR}/res/app_icon.txt"
  PROJECT_VERSION="${PROJECT_VERSION}"
  PROJECT_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
  PROJECT_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  PROJECT_VERSION_PATCH=${PROJECT_VERSION_PATCH})
