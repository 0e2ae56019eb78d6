# One library per source folder; the folder's .cpp files are its sources.
function(explorer_library name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    else() # a folder whose code has not arrived yet
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# The demo workspace the tests copy, written once per test run (see tests/support).
set(EXPLORER_DEMO_SEED ${PROJECT_BINARY_DIR}/tests/demo_seed.vxws)

# One CTest entry per test executable: a process per test case cost more than the tests.
# A failure still names its case, as GoogleTest's output shows every case.
function(explorer_add_test name)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(
        ${name} PROPERTIES FIXTURES_REQUIRED demo_seed
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;EXPLORER_TEST_DEMO_SEED=${EXPLORER_DEMO_SEED}")
endfunction()

# One GoogleTest executable per test folder.
find_package(GTest REQUIRED)
function(explorer_gtest name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_support GTest::gtest GTest::gmock
                                          GTest::gtest_main)
    explorer_add_test(${name})
endfunction()

# One widget test executable per test folder, with the offscreen QApplication main.
function(explorer_qt_tests name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources} $<TARGET_OBJECTS:qt_test_main>)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_support Qt6::Test GTest::gtest)
    explorer_add_test(${name})
endfunction()
