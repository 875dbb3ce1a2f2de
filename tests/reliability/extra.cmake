# The reliability tests run the game binary itself and the reliability tools.
add_dependencies(test_reliability snowball save_crash_harness)
target_compile_definitions(test_reliability PRIVATE SNOWBALL_BINARY="$<TARGET_FILE:snowball>"
  SAVE_CRASH_HARNESS="$<TARGET_FILE:save_crash_harness>" PYTHON3="${Python3_EXECUTABLE}"
  CONFIG_FAULT_SERVER="${PROJECT_SOURCE_DIR}/tools/config_fault_server.py")

# In a sanitizer build: a program that leaks thirty blocks on purpose (ten of its own, twenty
# through SDL) must have exactly those reported with the project's leak suppressions in force, or
# the suppressions hide real leaks (or miss what the system's libraries leave behind).
if(CMAKE_CXX_FLAGS MATCHES "sanitize=[^ ]*address")
  target_compile_definitions(test_reliability PRIVATE RELIABILITY_UNDER_SANITIZERS)
  pkg_check_modules(CANARY_SDL2 REQUIRED IMPORTED_TARGET sdl2)
  add_executable(lsan_canary ${PROJECT_SOURCE_DIR}/tools/lsan_canary.cpp)
  target_link_libraries(lsan_canary PRIVATE PkgConfig::CANARY_SDL2)
  add_test(NAME LeakSuppressions.StillReportALeakOfTheGamesOwn COMMAND lsan_canary)
  set_tests_properties(LeakSuppressions.StillReportALeakOfTheGamesOwn PROPERTIES
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/scripts/lsan.supp"
    PASS_REGULAR_EXPRESSION "SUMMARY: AddressSanitizer: [0-9]+ byte\\(s\\) leaked in 30 allocation\\(s\\)")
endif()
