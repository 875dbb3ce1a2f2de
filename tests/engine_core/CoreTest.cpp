/*
 * Builds a headless app and advances it by one frame.
 */
#include <gtest/gtest.h>
#include <vector>
#include "tests/support/HeadlessApp.h"
TEST(Placeholder, Builds) { testing_support::HeadlessApp h; h.Frames(1); }
