#!/bin/sh
# Installs what the program needs, builds a release build and starts it with the demo scanner.
set -eu
cd "$(dirname "$0")/.."
scripts/install-packages.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVYK_TESTS=OFF
cmake --build build/release --target vyk-orvel
exec build/release/vyk-orvel --demo "$@"
