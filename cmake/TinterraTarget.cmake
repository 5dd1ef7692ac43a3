# Warnings as errors for our own code; Qt and other packages come in as system headers.
function(tinterra_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Werror)
endfunction()

include("${CMAKE_CURRENT_LIST_DIR}/TinterraLayers.cmake")

# A library of one lib/ subsystem: every .cpp of the folder, headers included as <folder/file.h>.
function(tinterra_subsystem name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  tinterra_check_layers(${name} "${ARG_LINKS}" "${sources}")
  if(NOT sources MATCHES "\\.cpp")
    add_library(tinterra_${name} INTERFACE)  # headers only so far
    target_include_directories(tinterra_${name} INTERFACE "${CMAKE_SOURCE_DIR}/lib")
    target_link_libraries(tinterra_${name} INTERFACE ${ARG_LINKS})
    set_property(GLOBAL APPEND PROPERTY TINTERRA_SUBSYSTEMS tinterra_${name})
    return()
  endif()
  add_library(tinterra_${name} STATIC ${sources})
  target_include_directories(tinterra_${name} PUBLIC "${CMAKE_SOURCE_DIR}/lib")
  target_link_libraries(tinterra_${name} PUBLIC ${ARG_LINKS})
  tinterra_defaults(tinterra_${name})
  set_property(GLOBAL APPEND PROPERTY TINTERRA_SUBSYSTEMS tinterra_${name})
endfunction()

# A GoogleTest program of one test folder, registered with CTest.
function(tinterra_test name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} tinterra_test_main GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  tinterra_defaults(${name})
  add_dependencies(${name} tinterra_assets)
  if(WIN32)
    # Under Wine each start costs seconds: a program runs its tests in one go, and its HTTPS
    # server gets the TLS front that scripts/wine-run starts on request.
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    if(tinterra_test_https IN_LIST ARG_LINKS)
      get_property(tls_dir GLOBAL PROPERTY TINTERRA_TEST_TLS_DIR)
      set_tests_properties(${name} PROPERTIES ENVIRONMENT_MODIFICATION "TINTERRA_TLS_FRONT_DIR=set:${tls_dir}")
    endif()
  else()
    gtest_discover_tests(${name}
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()

# A Google Benchmark program of one bench folder.
function(tinterra_bench name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark)
  tinterra_defaults(${name})
endfunction()

# Tests that need programs this machine lacks are reported as skipped, naming what is missing,
# instead of failing the configure or passing unseen.
function(tinterra_skipped_tests reason)
  foreach(name IN LISTS ARGN)
    add_test(NAME ${name} COMMAND sh -c "echo 'skipped: ${reason}' && exit 77")
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
  endforeach()
endfunction()
