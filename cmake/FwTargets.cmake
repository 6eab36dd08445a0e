# Shared build settings for the project's own targets.

# Warnings for our code only.
add_library(fw_warnings INTERFACE)
target_compile_options(fw_warnings INTERFACE
  -Wall -Wextra -Wshadow -Wimplicit-fallthrough -Werror=format-security)

if(FW_SANITIZE AND FW_TSAN)
  message(FATAL_ERROR "AddressSanitizer and ThreadSanitizer cannot be combined: choose one")
endif()
if(FW_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(FW_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Everything the application links: subsystem libraries add themselves with fw_register_library.
add_library(fw_all INTERFACE)

# fw_add_library(<name> [DEPS <targets>...] [EXCLUDE <files>...])
# A static library from every .cpp in the calling folder (new files are picked up without
# editing the build), with the repository root on the include path.
function(fw_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  if(NOT sources)
    # A subsystem that so far has headers only.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    target_link_libraries(fw_all INTERFACE ${name})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE fw_warnings)
  target_compile_definitions(${name} PUBLIC FW_APP_NAME="${FW_APP_NAME}")
  target_link_libraries(fw_all INTERFACE ${name})
endfunction()

# Precompiled toolkit headers for a target that includes wx/wx.h a lot.
function(fw_use_wx_pch name)
  get_target_property(type ${name} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    target_precompile_headers(${name} PRIVATE <wx/wx.h>)
  endif()
endfunction()

# Test code only drives what it tests: compiled without optimisation it builds in about half the
# time, while the libraries under test keep the build type's optimisation.
function(fw_test_code name)
  target_compile_options(${name} PRIVATE -O0)
endfunction()

# fw_add_test(<name> SOURCES <files>... [LIBS <targets>...] [ENV <VAR=value>...] [TIMEOUT <s>])
# One GoogleTest executable registered with CTest as one test, run on an X server of its own
# (Xvfb) so that window tests work headless and in parallel. Tests run with the build folder's
# bundle available through FW_TEST_BUNDLE and a scratch folder of their own in FW_TEST_TMP.
function(fw_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  fw_test_code(${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock fw_warnings Threads::Threads)
  if(NOT TARGET GTest::gmock)
    message(FATAL_ERROR "GoogleMock is required")
  endif()
  # Every test gets an X server of its own: window tests in parallel must not share a screen.
  add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tests/support/with-own-display.sh $<TARGET_FILE:${name}>)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  # No session bus: without this, libdbus (through SDL) forks to launch one, and a child forked
  # from a threaded ThreadSanitizer process can hang for good before it gets to exec.
  set(no_session_bus "DBUS_SESSION_BUS_ADDRESS=unix:path=${CMAKE_BINARY_DIR}/test-tmp/no-session-bus")
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "FW_TEST_BUNDLE=${FW_BUNDLE_DIR};FW_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp/${name};FW_SOURCE_DIR=${PROJECT_SOURCE_DIR};SDL_AUDIODRIVER=dummy;GDK_BACKEND=x11;NO_AT_BRIDGE=1;${no_session_bus};${ARG_ENV}")
  add_dependencies(${name} fw_bundle_resources)
endfunction()

# Adds every folder below the calling one that brings its own CMakeLists.txt: tests and
# benchmarks are grouped by topic, each topic owning its build file.
function(fw_add_topic_folders)
  file(GLOB topics LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(topic ${topics})
    if(IS_DIRECTORY ${topic} AND EXISTS ${topic}/CMakeLists.txt)
      add_subdirectory(${topic})
    endif()
  endforeach()
endfunction()
