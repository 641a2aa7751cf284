#!/usr/bin/env bash
# Compiles tests/cpp/header_test.cpp with one C++ compiler (C++20, warnings as errors) against
# the built library, runs it, and fails if it reports a difference from the C API.
# Usage: compile_and_run.sh CXX INCLUDE_DIR LIBRARY WORK_DIR
set -euo pipefail
cxx=$1 include=$2 library=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work"
program=$work/header_test_$(basename "$cxx" | tr -c 'A-Za-z0-9_\n' _)
# date/tz.h (Debian's libhowardhinnant-date-dev) gives the test its time zones from the system's
# zone files; USE_OS_TZDB=1 as its CMake package sets it.
"$cxx" -std=c++20 -Wall -Wextra -Wpedantic -Werror -DUSE_OS_TZDB=1 -I"$include" \
    "$here/header_test.cpp" "$library" -ldate-tz -Wl,-rpath,"$(dirname "$library")" -o "$program"
"$program"
