# The Android bridge against a real JVM: the JNI glue, the JVM library, and the Java stand-ins of
# the device classes compiled into a jar beside the glue's. Without a JDK the test reports a skip.
if(TARGET engine_bridge_jni)
  include(UseJava)
  file(GLOB_RECURSE standin_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/android/java/*.java)
  add_jar(android_standins SOURCES ${standin_sources} INCLUDE_JARS snowball_bridge_java OUTPUT_NAME android-standins)
  get_target_property(glue_jar snowball_bridge_java JAR_FILE)
  get_target_property(standins_jar android_standins JAR_FILE)
  add_dependencies(test_android android_standins snowball_bridge_java)
  target_link_libraries(test_android PRIVATE engine_bridge_jni)
  target_compile_definitions(test_android PRIVATE SNOWBALL_JVM_CLASSPATH="${glue_jar}:${standins_jar}")
endif()
# Shares the scene fixture of the advert tests.
target_sources(test_android PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/ads/AdsFixture.cpp)
expose_folders(test_android tests/ads)
