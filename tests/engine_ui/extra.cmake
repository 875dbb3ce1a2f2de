# The screenshot test starts its own Xvfb through the render tests' display helper.
target_sources(test_engine_ui PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/engine_render/XvfbDisplay.cpp)
