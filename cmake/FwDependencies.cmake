# Third-party libraries, each wrapped in an interface target so that its headers count as
# system headers (no warnings from them) and every consumer gets the same flags.

find_package(wxWidgets 3.2 REQUIRED COMPONENTS core base)
add_library(wx_deps INTERFACE)
target_include_directories(wx_deps SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(wx_deps INTERFACE ${wxWidgets_DEFINITIONS})
target_compile_options(wx_deps INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(wx_deps INTERFACE ${wxWidgets_LIBRARIES})

find_package(PkgConfig REQUIRED)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET
  libavformat>=59 libavcodec libavfilter libswscale libswresample libavutil)
pkg_check_modules(DVDREAD REQUIRED IMPORTED_TARGET dvdread)
find_package(SDL2 REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)
