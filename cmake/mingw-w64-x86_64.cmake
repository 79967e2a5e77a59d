# Cross build for 64-bit Windows with Debian's MinGW-w64 compiler (the posix thread model, so
# std::thread and std::mutex work). The libraries come from scripts/windows-deps.sh, installed in
# VYK_WINDOWS_DEPS (default: build/windows-deps of this source tree).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VYK_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VYK_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VYK_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VYK_MINGW_TRIPLET}-windres)

if(NOT VYK_WINDOWS_DEPS)
    get_filename_component(VYK_WINDOWS_DEPS "${CMAKE_CURRENT_LIST_DIR}/../build/windows-deps" ABSOLUTE)
endif()
# try_compile projects read this file again; hand them the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VYK_WINDOWS_DEPS)

# Look for libraries and headers only in the compiler's own tree and the dependency prefix, never
# in the host's /usr; programs (pkg-config, wine) come from the host.
set(CMAKE_FIND_ROOT_PATH ${VYK_WINDOWS_DEPS} /usr/${VYK_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
