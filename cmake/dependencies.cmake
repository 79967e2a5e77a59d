# The libraries of the platform layers, as Debian packages them.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenGL REQUIRED)

pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
pkg_check_modules(TIFF REQUIRED IMPORTED_TARGET libtiff-4)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(GLFW REQUIRED IMPORTED_TARGET glfw3)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
pkg_check_modules(GTK REQUIRED IMPORTED_TARGET gtk+-3.0)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)

set(VYK_FONT_REGULAR /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(VYK_FONT_BOLD /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)

add_library(vyk_core_deps INTERFACE)
target_include_directories(vyk_core_deps INTERFACE /usr/include/stb)
target_link_libraries(vyk_core_deps INTERFACE PkgConfig::PNG PkgConfig::TURBOJPEG PkgConfig::TIFF
                      PkgConfig::GTK Threads::Threads stb)
add_library(vyk::core_deps ALIAS vyk_core_deps)

add_library(vyk_ui_deps INTERFACE)
target_link_libraries(vyk_ui_deps INTERFACE PkgConfig::IMGUI PkgConfig::GLFW PkgConfig::FREETYPE
                      PkgConfig::RSVG PkgConfig::X11 OpenGL::GL)
add_library(vyk::ui_deps ALIAS vyk_ui_deps)
