#!/usr/bin/env bash
# The Debian packages of `make deb` checked as a user of them meets them: their names, sections
# and dependencies; unpacked into a scratch root (dpkg-deb -x, no root and no container), a C
# host and a C++ host built against them with pkg-config and with CMake's find_package and run;
# the program run with the packaged library and its man page read; lintian on the three, which
# must report no error (its warnings are printed).
# Usage: deb_test.sh PACKAGE_DIR
set -euo pipefail
packages=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
fail() { echo "deb_test: $*" >&2; exit 1; }

lib_deb=$(ls "$packages"/libtsukihi1_*.deb)
dev_deb=$(ls "$packages"/libtsukihi-dev_*.deb)
tool_deb=$(ls "$packages"/tsukihi_*.deb)

# 1. Metadata.
field() { dpkg-deb -f "$1" "$2"; }
[ "$(field "$lib_deb" Section)" = libs ] || fail "libtsukihi1: section"
[ "$(field "$dev_deb" Section)" = libdevel ] || fail "libtsukihi-dev: section"
[ "$(field "$tool_deb" Section)" = utils ] || fail "tsukihi: section"
version=$(field "$lib_deb" Version)
field "$lib_deb" Depends | grep -q 'libc6 (>=' || fail "libtsukihi1: no libc6 from shlibdeps"
field "$dev_deb" Depends | grep -qF "libtsukihi1 (= $version)" || fail "libtsukihi-dev: Depends"
field "$tool_deb" Depends | grep -qF "libtsukihi1 (= $version)" || fail "tsukihi: Depends"
field "$tool_deb" Depends | grep -q 'libfmt' || fail "tsukihi: no libfmt from shlibdeps"
dpkg-deb --ctrl-tarfile "$lib_deb" | tar -xO ./shlibs | grep -q '^libtsukihi 1 libtsukihi1' ||
  fail "libtsukihi1: shlibs"
for deb in "$lib_deb" "$dev_deb" "$tool_deb"; do
  echo "$(field "$deb" Package) $(field "$deb" Version): Depends: $(field "$deb" Depends)"
done

# 2. Unpacked into the scratch root.
for deb in "$lib_deb" "$dev_deb" "$tool_deb"; do dpkg-deb -x "$deb" "$root"; done
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
lib=$root/usr/lib/$multiarch
real=$(ls "$lib"/libtsukihi.so.1.*)
objdump -p "$real" | grep -q 'SONAME *libtsukihi.so.1$' || fail "SONAME"
[ "$(readlink "$lib/libtsukihi.so.1")" = "$(basename "$real")" ] || fail "soname link"
[ "$(readlink "$lib/libtsukihi.so")" = libtsukihi.so.1 ] || fail "the .so link"
dpkg-deb -c "$lib_deb" | grep -q 'libtsukihi\.so$' && fail "libtsukihi1 holds the .so link"
[ -f "$root/usr/include/tsukihi.h" ] && [ -f "$root/usr/include/tsukihi.hpp" ] || fail "headers"
zcat "$root/usr/share/man/man1/tsukihi.1.gz" | grep -q '^\.TH' || fail "man page"

# The packaged .pc file and CMake files locate their prefix from where they lie, so they serve
# the scratch root as they serve /usr.
expected_c=$here/consumer.expected
export PKG_CONFIG_PATH=$lib/pkgconfig PKG_CONFIG_LIBDIR=$lib/pkgconfig
run() { LD_LIBRARY_PATH=$lib "$@"; }
flags=$(pkg-config --cflags --libs tsukihi)
case "$flags" in *"$root"*) ;; *) fail "pkg-config does not point into the root: $flags" ;; esac
cc -std=c99 -Wall -Wextra -Wpedantic -Werror "$here/consumer/consumer.c" $flags -o "$work/c-pc"
run "$work/c-pc" | diff -u "$expected_c" -
c++ -std=c++20 -Wall -Wextra -Wpedantic -Werror "$here/deb_hosts/host.cpp" $flags \
  -o "$work/cpp-pc"
run "$work/cpp-pc" > "$work/cpp-pc.out"
cmake -S "$here/deb_hosts" -B "$work/cmake" -DCMAKE_PREFIX_PATH="$root/usr" \
  -DCMAKE_FIND_ROOT_PATH="$root" >/dev/null
cmake --build "$work/cmake" >/dev/null
grep -q "$root" "$work/cmake/CMakeCache.txt" || fail "find_package did not find the root's files"
run "$work/cmake/host_c" | diff -u "$expected_c" -
run "$work/cmake/host_cpp" | diff -u "$work/cpp-pc.out" -
grep -q '^sunrise 06:5[01]:[0-9][0-9] JST$' "$work/cpp-pc.out" || fail "C++ host: sunrise"
grep -q '^2026-02-30: no such date' "$work/cpp-pc.out" || fail "C++ host: the error"
cat "$work/cpp-pc.out"

# 3. The program, with the library of the package (it has no run path of its own).
readelf -d "$root/usr/bin/tsukihi" | grep -qE 'RPATH|RUNPATH' && fail "the program has a run path"
run "$root/usr/bin/tsukihi" day 2026-01-01 --lat 35.6581 --lon 139.7414 > "$work/program.out"
grep -q '^Sunrise  *06:51' "$work/program.out" || { cat "$work/program.out"; fail "program"; }

# 4. lintian: no errors; the warnings and other tags are shown.
if command -v lintian >/dev/null; then
  lintian --fail-on error --tag-display-limit 0 "$lib_deb" "$dev_deb" "$tool_deb" ||
    fail "lintian reports errors"
else
  fail "lintian is not installed (scripts/setup deb)"
fi
echo "deb_test: the three packages install, build C and C++ hosts, and pass lintian"
