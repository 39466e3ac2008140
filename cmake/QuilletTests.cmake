find_package(GTest REQUIRED)
include(GoogleTest)

# add_quillet_test(NAME SOURCES... LIBS ...): one test executable registered with CTest.
# Tests run headless: the offscreen platform, a private runtime directory.
function(add_quillet_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main quillet::warnings)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/xdg-runtime"
    DISCOVERY_TIMEOUT 60)
endfunction()
