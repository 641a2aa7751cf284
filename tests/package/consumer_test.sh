#!/usr/bin/env bash
# Installs the freshly built library into a temporary prefix and builds a small C host against
# it twice, with CMake's find_package and with pkg-config, then runs both and checks the day.
# Usage: consumer_test.sh BUILD_DIR
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null
real=$(find "$prefix" -name 'libtsukihi.so.1.*.*' | head -n 1)
lib=$(dirname "$real")
[ -f "$prefix/include/tsukihi.h" ] && [ -f "$prefix/include/tsukihi.hpp" ] || { echo "headers not installed"; exit 1; }
[ "$(readlink "$lib/libtsukihi.so")" = libtsukihi.so.1 ] || { echo "bad libtsukihi.so link"; exit 1; }
[ "$(readlink "$lib/libtsukihi.so.1")" = "$(basename "$real")" ] || { echo "bad soname link"; exit 1; }
objdump -p "$real" | grep -q 'SONAME *libtsukihi.so.1$' || { echo "bad SONAME"; exit 1; }

# 1. CMake: find_package(tsukihi 1.0) and the imported target tsukihi::tsukihi.
cmake -S "$here/consumer" -B "$work/with-cmake" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/with-cmake" >/dev/null
LD_LIBRARY_PATH=$lib "$work/with-cmake/consumer" > "$work/cmake.out"
diff -u "$here/consumer.expected" "$work/cmake.out"

# 2. pkg-config, as C99 and as C++.
export PKG_CONFIG_PATH=$lib/pkgconfig
flags=$(pkg-config --cflags --libs tsukihi)
cc -std=c99 -Wall -Wextra -Wpedantic -Werror "$here/consumer/consumer.c" $flags -o "$work/pc-c"
LD_LIBRARY_PATH=$lib "$work/pc-c" > "$work/pc-c.out"
diff -u "$here/consumer.expected" "$work/pc-c.out"
c++ -std=c++20 -Wall -Wextra -Wpedantic -Werror -x c++ "$here/consumer/consumer.c" -x none \
    $flags -o "$work/pc-cxx"
LD_LIBRARY_PATH=$lib "$work/pc-cxx" > "$work/pc-cxx.out"
diff -u "$here/consumer.expected" "$work/pc-cxx.out"
# 3. The installed program finds the installed library by itself, and has its man page.
if [ -e "$prefix/bin/tsukihi" ]; then
  env -u LD_LIBRARY_PATH "$prefix/bin/tsukihi" day 2026-01-01 --lat 35.6581 --lon 139.7414 \
      > "$work/program.out"
  grep -q '^Sunrise  *06:51' "$work/program.out" || { cat "$work/program.out"; exit 1; }
  [ -f "$prefix/share/man/man1/tsukihi.1" ] || { echo "man page not installed"; exit 1; }
fi
echo "consumer: find_package and pkg-config builds agree with the expected day"
