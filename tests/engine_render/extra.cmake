# The window test pushes SDL events, so this binary sees SDL's headers as well.
pkg_check_modules(TEST_SDL2 REQUIRED IMPORTED_TARGET sdl2)
target_link_libraries(test_engine_render PRIVATE PkgConfig::TEST_SDL2)
