#!/bin/sh
# Builds the libraries of the Windows build with the MinGW-w64 cross compiler from Debian's own
# source packages (with Debian's patches applied), as static libraries in one prefix inside the
# build tree: zlib, libpng, libjpeg-turbo (TurboJPEG API), libtiff, FreeType, GLFW, Dear ImGui
# with its GLFW and OpenGL 3 backends, imgui_freetype and imgui_stdlib, stb's implementations and
# GoogleTest from /usr/src/googletest.
#
# Usage: scripts/windows-deps.sh [PREFIX]   (default: build/windows-deps)
#
# The prefix is a cache: when it was built by this very recipe, a second run does nothing.
# The sources come through apt with a private configuration in the work folder (a deb-src entry
# and its package lists), which is removed again at the end, so the machine's own apt setup,
# lists and locks are never touched and no root rights are needed.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
prefix=$(mkdir -p "${1:-$root/build/windows-deps}" && cd "${1:-$root/build/windows-deps}" && pwd)
toolchain=$root/cmake/mingw-w64-x86_64.cmake
jobs=${VYK_JOBS:-$(nproc)}

recipe=$(cat "$0" "$toolchain" | sha256sum | cut -c1-16)
stamp=$prefix/.recipe
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$recipe" ]; then
  echo "windows-deps: up to date in $prefix"
  exit 0
fi

work=$prefix/.work
rm -rf "$work"
mkdir -p "$work/apt/sources.list.d" "$work/apt/lists/partial" "$work/apt/cache/archives/partial" \
  "$work/src" "$work/build"
cleanup() { rm -rf "$work"; }
trap cleanup EXIT

# ---- sources -------------------------------------------------------------------------------
cat >"$work/apt/sources.list.d/vyk-deb-src.sources" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
apt_private() {
  apt-get -q -o Dir::Etc::SourceList=/dev/null \
    -o "Dir::Etc::SourceParts=$work/apt/sources.list.d" \
    -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache" \
    -o "APT::Sandbox::User=$(id -un)" "$@"
}
apt_private update >/dev/null
(cd "$work/src" && apt_private source --only-source zlib libpng1.6 libjpeg-turbo tiff freetype glfw3 \
  imgui >"$work/apt-source.log" 2>&1) || { cat "$work/apt-source.log"; exit 1; }
rm -f "$work/apt/sources.list.d/vyk-deb-src.sources"
source_dir() { find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | head -n 1; }

# ---- builds --------------------------------------------------------------------------------
# One CMake project, configured for Windows and installed into the prefix.
cmake_build() {
  name=$1 src=$2
  shift 2
  echo "windows-deps: building $name"
  cmake -S "$src" -B "$work/build/$name" -G Ninja -Wno-dev --log-level=WARNING \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DVYK_WINDOWS_DEPS="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$work/build/$name.log" 2>&1 || { cat "$work/build/$name.log"; exit 1; }
  cmake --build "$work/build/$name" -j "$jobs" ${target:+--target "$target"} \
    >>"$work/build/$name.log" 2>&1 || { tail -n 40 "$work/build/$name.log"; exit 1; }
  if [ -z "${target:-}" ]; then
    cmake --install "$work/build/$name" >>"$work/build/$name.log" 2>&1 || { tail -n 40 "$work/build/$name.log"; exit 1; }
  fi
}

# zlib: only its static library (the shared one would need a DLL next to every program).
target=zlibstatic
cmake_build zlib "$(source_dir zlib)"
target=
mkdir -p "$prefix/include" "$prefix/lib"
cp "$work/build/zlib/libzlibstatic.a" "$prefix/lib/libz.a"
cp "$(source_dir zlib)/zlib.h" "$work/build/zlib/zconf.h" "$prefix/include/"

cmake_build libpng "$(source_dir libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$prefix"
cmake_build libjpeg-turbo "$(source_dir libjpeg-turbo)" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
  -DWITH_TURBOJPEG=ON -DREQUIRE_SIMD=ON
cmake_build libtiff "$(source_dir tiff)" -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF \
  -Dtiff-docs=OFF -Dcxx=OFF -Dzlib=ON -Djpeg=ON -Dold-jpeg=ON -Dpixarlog=ON -Djbig=OFF -Dlzma=OFF \
  -Dzstd=OFF -Dwebp=OFF -Dlerc=OFF -Dlibdeflate=OFF -DZLIB_ROOT="$prefix"
cmake_build freetype "$(source_dir freetype)" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DZLIB_ROOT="$prefix"
cmake_build glfw "$(source_dir glfw3)" -DGLFW_BUILD_EXAMPLES=OFF -DGLFW_BUILD_TESTS=OFF \
  -DGLFW_BUILD_DOCS=OFF
cmake_build googletest /usr/src/googletest -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON

# stb is header-only; its implementations are compiled once into libstb, as Debian does.
mkdir -p "$prefix/include/stb"
cp /usr/include/stb/*.h "$prefix/include/stb/"
# Dear ImGui builds with Debian's recipe (its Makefile, stb taken from libstb), here as a small
# CMake project so it uses the same toolchain.
mkdir -p "$work/src/glue"
cat >"$work/src/glue/stb.c" <<'EOF'
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_rect_pack.h>
#include <stb_truetype.h>
EOF
cat >"$work/src/glue/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(imgui_for_windows C CXX)
find_package(Freetype REQUIRED)
find_package(glfw3 REQUIRED)
add_library(stb STATIC stb.c)
target_include_directories(stb PRIVATE ${CMAKE_INSTALL_PREFIX}/include/stb)
set(I ${IMGUI_SOURCE})
add_library(imgui STATIC ${I}/imgui.cpp ${I}/imgui_demo.cpp ${I}/imgui_draw.cpp ${I}/imgui_tables.cpp
    ${I}/imgui_widgets.cpp ${I}/misc/cpp/imgui_stdlib.cpp ${I}/misc/freetype/imgui_freetype.cpp
    ${I}/backends/imgui_impl_glfw.cpp ${I}/backends/imgui_impl_opengl3.cpp)
target_include_directories(imgui PRIVATE ${I} ${CMAKE_INSTALL_PREFIX}/include)
target_compile_definitions(imgui PRIVATE IMGUI_DISABLE_STB_RECT_PACK_IMPLEMENTATION
    "IMGUI_STB_RECT_PACK_FILENAME=<stb/stb_rect_pack.h>" IMGUI_DISABLE_STB_TRUETYPE_IMPLEMENTATION
    "IMGUI_STB_TRUETYPE_FILENAME=<stb/stb_truetype.h>")
target_link_libraries(imgui PRIVATE Freetype::Freetype glfw)
install(TARGETS stb imgui ARCHIVE DESTINATION lib)
file(GLOB headers ${I}/*.h ${I}/misc/cpp/*.h ${I}/misc/freetype/*.h)
install(FILES ${headers} DESTINATION include/imgui)
install(FILES ${I}/backends/imgui_impl_glfw.h ${I}/backends/imgui_impl_opengl3.h
    ${I}/backends/imgui_impl_opengl3_loader.h DESTINATION include/imgui/backends)
EOF
cmake_build imgui "$work/src/glue" -DIMGUI_SOURCE="$(source_dir imgui)"

echo "$recipe" >"$stamp"
echo "windows-deps: built into $prefix"
