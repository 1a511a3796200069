# Helpers that give every target of the project the same flags.

function(lv_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  # GCC 12 at -O3 reports impossible copy sizes inside the standard library's
  # own string concatenation and assignment (its bugs 105329 and 105651), at
  # call sites that are correct; later compilers do not.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict -Wno-stringop-overflow)
  endif()
  if(LV_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A library of domain code: it may use the system part of the platform layer,
# but never Qt or window code. Its include root is src/.
function(lv_domain_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  lv_set_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY LV_DOMAIN_LIBRARIES ${name})
endfunction()

# A library of windows: it reaches the toolkit only through lv_platform_ui.
function(lv_forms_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC lv_platform_ui)
  lv_set_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY LV_FORMS_LIBRARIES ${name})
endfunction()

# Every test fails after this many seconds instead of blocking the run (a
# modal loop nobody answers, a dead lock): ctest has no limit of its own.
set(LV_TEST_TIMEOUT 300 CACHE STRING "Seconds after which ctest stops a test and counts it failed")

# A GoogleTest program; every test in it becomes one CTest test, run headless
# and stopped after LV_TEST_TIMEOUT seconds.
function(lv_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  lv_set_warnings(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # Pictures from outside are read by a program of the build's own.
  add_dependencies(${name} lorvane-picture-reader)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LV_TEST_DATA=${PROJECT_SOURCE_DIR}/data"
               TIMEOUT ${LV_TEST_TIMEOUT}
    DISCOVERY_TIMEOUT 60)
endfunction()

# A Google Benchmark program.
function(lv_bench name)
  add_executable(${name} ${ARGN} ${PROJECT_SOURCE_DIR}/bench/HelperFolder.cpp)
  target_link_libraries(${name} PRIVATE benchmark::benchmark lv_platform_sys)
  target_compile_definitions(${name} PRIVATE LV_HELPER_FOLDER="${CMAKE_BINARY_DIR}/bin")
  # The benchmarks share the tests' helpers (sample designs, made files,
  # scratch folders) and their own (floors and ratios).
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/bench)
  lv_set_warnings(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  add_dependencies(${name} lorvane-picture-reader)
endfunction()
