# The reliability tests run the game binary itself and the reliability tools.
add_dependencies(test_reliability snowball save_crash_harness)
target_compile_definitions(test_reliability PRIVATE SNOWBALL_BINARY="$<TARGET_FILE:snowball>"
  SAVE_CRASH_HARNESS="$<TARGET_FILE:save_crash_harness>")
