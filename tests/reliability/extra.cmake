# The reliability tests run the game binary itself and the reliability tools.
add_dependencies(test_reliability snowball)
target_compile_definitions(test_reliability PRIVATE SNOWBALL_BINARY="$<TARGET_FILE:snowball>")
