// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "tests/scene/canvas.h"

namespace scene_test {
AppState initialAppState;
}

int main(int argc, char** argv) {
  // Static initialisation is over here, and no test has touched the state.
  scene_test::initialAppState = appState;
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
