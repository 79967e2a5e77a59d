# The libraries of the platform layers: on Linux as Debian packages them; for Windows as
# scripts/windows-deps.sh builds them from Debian's sources into VYK_WINDOWS_DEPS.
set(VYK_FONT_REGULAR /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(VYK_FONT_BOLD /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)

if(WIN32)
    find_package(Threads REQUIRED)
    find_package(OpenGL REQUIRED)
    find_package(ZLIB REQUIRED)
    find_package(PNG REQUIRED)
    find_package(libjpeg-turbo CONFIG REQUIRED)
    find_package(TIFF REQUIRED)
    find_package(Freetype REQUIRED)
    find_package(glfw3 CONFIG REQUIRED)
    find_path(IMGUI_INCLUDE_DIR imgui.h PATH_SUFFIXES imgui REQUIRED)
    find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
    find_library(IMGUI_LIBRARY imgui REQUIRED)
    find_library(STB_LIBRARY stb REQUIRED)

    # Every program is one self-contained .exe: no MinGW runtime DLLs beside it.
    add_link_options(-static)
    # Wide-character Win32 API throughout; no min/max macros from <windows.h>.
    add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00
                            _USE_MATH_DEFINES)

    # Static libtiff and FreeType do not name their own dependencies.
    add_library(vyk_core_deps INTERFACE)
    target_include_directories(vyk_core_deps INTERFACE ${STB_INCLUDE_DIR})
    target_link_libraries(vyk_core_deps INTERFACE PNG::PNG libjpeg-turbo::turbojpeg-static TIFF::TIFF
                          libjpeg-turbo::jpeg-static ZLIB::ZLIB ${STB_LIBRARY} Threads::Threads
                          bcrypt ole32 uuid shell32 advapi32)
    add_library(vyk::core_deps ALIAS vyk_core_deps)

    add_library(vyk_dialog_deps INTERFACE)
    target_link_libraries(vyk_dialog_deps INTERFACE ole32 uuid shell32 user32)
    add_library(vyk::dialog_deps ALIAS vyk_dialog_deps)

    add_library(vyk_ui_deps INTERFACE)
    target_include_directories(vyk_ui_deps INTERFACE ${IMGUI_INCLUDE_DIR})
    target_link_libraries(vyk_ui_deps INTERFACE ${IMGUI_LIBRARY} glfw Freetype::Freetype ZLIB::ZLIB
                          ${STB_LIBRARY} OpenGL::GL d2d1 windowscodecs shlwapi ole32 uuid dwmapi imm32)
    add_library(vyk::ui_deps ALIAS vyk_ui_deps)

    # Test programs (and GoogleTest's listing of them at build time) run under Wine, in a Wine
    # prefix of this build tree.
    set(VYK_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
    configure_file(${CMAKE_SOURCE_DIR}/cmake/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                    WORLD_READ WORLD_EXECUTE @ONLY)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run.sh)
else()
    find_package(PkgConfig REQUIRED)
    find_package(Threads REQUIRED)
    find_package(OpenGL REQUIRED)

    pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
    pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
    pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
    pkg_check_modules(TIFF REQUIRED IMPORTED_TARGET libtiff-4)
    pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
    pkg_check_modules(GLFW REQUIRED IMPORTED_TARGET glfw3)
    pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
    pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
    pkg_check_modules(GIO REQUIRED IMPORTED_TARGET gio-2.0)
    pkg_check_modules(GTK REQUIRED IMPORTED_TARGET gtk+-3.0)
    pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)

    add_library(vyk_core_deps INTERFACE)
    target_include_directories(vyk_core_deps INTERFACE /usr/include/stb)
    target_link_libraries(vyk_core_deps INTERFACE PkgConfig::PNG PkgConfig::TURBOJPEG PkgConfig::JPEG
                          PkgConfig::TIFF PkgConfig::GIO Threads::Threads stb)
    add_library(vyk::core_deps ALIAS vyk_core_deps)

    # GTK for the file dialogs alone.
    add_library(vyk_dialog_deps INTERFACE)
    target_link_libraries(vyk_dialog_deps INTERFACE PkgConfig::GTK)
    add_library(vyk::dialog_deps ALIAS vyk_dialog_deps)

    add_library(vyk_ui_deps INTERFACE)
    target_link_libraries(vyk_ui_deps INTERFACE PkgConfig::IMGUI PkgConfig::GLFW PkgConfig::FREETYPE
                          PkgConfig::RSVG PkgConfig::X11 OpenGL::GL)
    add_library(vyk::ui_deps ALIAS vyk_ui_deps)
endif()
