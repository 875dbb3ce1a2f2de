# Shares the scene fixture of the advert tests (configuration, analytics recorder, relay).
target_sources(test_device PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/ads/AdsFixture.cpp)
expose_folders(test_device tests/ads)
