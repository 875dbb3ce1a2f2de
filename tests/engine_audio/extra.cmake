# The device test drives SDL's disk audio driver directly.
find_package(SDL2 REQUIRED CONFIG)
target_link_libraries(test_engine_audio PRIVATE SDL2::SDL2)
