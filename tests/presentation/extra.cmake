# One test runs the game binary itself, as a user would (a seeded headless run).
target_compile_definitions(test_presentation PRIVATE SNOWBALL_BINARY="$<TARGET_FILE:snowball>")
add_dependencies(test_presentation snowball)
