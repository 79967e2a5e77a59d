#!/bin/sh
# The window's two figures under Xvfb:
#   - time from start to the first frame on screen (a preloaded probe notes the first buffer
#     swap), the median of several starts;
#   - CPU time of the idle window (all its threads) over a stretch with no input.
# usage: bench/window_bench.sh BUILD_DIR [idle seconds] [starts]
set -eu
build=${1:?build directory}
idle_seconds=${2:-10}
starts=${3:-9}
binary=$build/vyk-orvel
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT

cat > "$work/probe.c" <<'PROBE'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
typedef struct GLFWwindow GLFWwindow;
void glfwSwapBuffers(GLFWwindow* window) {
    static int swapped = 0;
    static void (*real)(GLFWwindow*) = 0;
    if (!real) real = (void (*)(GLFWwindow*))dlsym(RTLD_NEXT, "glfwSwapBuffers");
    real(window);
    if (!swapped++) {
        struct timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        FILE* out = fopen(getenv("FIRST_FRAME_FILE"), "w");
        if (out) { fprintf(out, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec); fclose(out); }
    }
}
PROBE
cc -shared -fPIC -O2 -o "$work/probe.so" "$work/probe.c" -ldl

export HOME="$work/home" XDG_CACHE_HOME="$work/home/.cache" GSETTINGS_BACKEND=memory
mkdir -p "$HOME"
display=:$((90 + $$ % 100))
Xvfb "$display" -noreset -screen 0 1600x1200x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
export DISPLAY="$display"

times=""
i=0
while [ $i -lt "$starts" ]; do
  rm -f "$work/first"
  start=$(date +%s%N)
  FIRST_FRAME_FILE="$work/first" LD_PRELOAD="$work/probe.so" "$binary" --screenshot "$work/shot.png" --empty
  times="$times $(( ($(cat "$work/first") - start) / 1000 ))"
  i=$((i + 1))
done
median=$(printf '%s\n' $times | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
echo "start to first frame: median ${median} us of $starts starts (all:$times)"

"$binary" &
app=$!
sleep 2
cpu_ns() { cat /proc/$app/task/*/schedstat | awk '{s += $1} END {print s}'; }
before=$(cpu_ns)
sleep "$idle_seconds"
after=$(cpu_ns)
kill $app
wait $app 2>/dev/null || true
echo "idle window: $(( (after - before) / 1000 )) us CPU over ${idle_seconds} s"
