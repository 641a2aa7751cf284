# A thin front to CMake.
MAKEFLAGS += --no-print-directory
BUILD ?= build
CMAKE_ARGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps deps-windows deps-windows32 configure build run test test-sanitize fuzz bench bench-peers \
	windows test-windows test-windows32 install python clean format deps-web web test-web \
	deps-deb deb test-deb

all: build

# Missing Debian packages are installed first, so that a fresh clone needs nothing else.
deps:
	@scripts/setup

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Today's almanac for Tokyo: the library and the program only, no tests or benchmarks.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target tsukihi_cli
	$(BUILD)/tools/tsukihi

# The library, its header, CMake and pkg-config files, the program and its man page under
# PREFIX (lib/, include/, bin/, share/man/). After installing to a system directory such as
# /usr/local, run ldconfig so that the loader finds libtsukihi.so.1.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Python package as a wheel with the library inside, built offline with Debian's python3:
# $(BUILD)/python/tsukihi-1.1.0-py3-none-<platform>.whl
PYTHON_FOR_WHEEL ?= /usr/bin/python3
python: build
	$(PYTHON_FOR_WHEEL) bindings/python/build_wheel.py $(BUILD)/libtsukihi.so $(BUILD)/python

# Build everything and run every test.
test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTSUKIHI_SANITIZE=ON \
		-DTSUKIHI_BUILD_BENCH=OFF $(CMAKE_ARGS)
	cmake --build build-sanitize -j $(JOBS)
	ctest --test-dir build-sanitize --output-on-failure -j $(JOBS)

# The fuzzer of the entry points, for FUZZ_SECONDS, from the seed corpus in the repository
# (new inputs go to build-fuzz/corpus, never into the repository).
FUZZ_SECONDS ?= 60
fuzz: deps
	cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTSUKIHI_FUZZ=ON \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTSUKIHI_BUILD_TESTS=OFF \
		-DTSUKIHI_BUILD_BENCH=OFF -DTSUKIHI_BUILD_TOOLS=OFF
	cmake --build build-fuzz -j $(JOBS) --target tsukihi_fuzz
	mkdir -p build-fuzz/corpus
	build-fuzz/tests/fuzz/tsukihi_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
		-print_final_stats=1 build-fuzz/corpus tests/fuzz/corpus

# Benchmarks of the library (Google Benchmark): each API on the dates of 2026 at Tokyo, five
# repetitions with median and spread, and a summary in sin-equivalents against the floor counted
# on the current sources.
bench: build
	$(BUILD)/bench/tsukihi_bench

# The reentrant day beside astronomy-engine (npm) and PyEphem, in interleaved rounds on one core.
bench-peers: build
	cd bench/peers && npm ci --no-audit --no-fund --loglevel=error
	/usr/bin/python3 bench/compare_peers.py $(BUILD)/bench/tsukihi_bench

# tsukihi.dll for Windows hosts, cross-built with mingw-w64 from the same sources:
# build-win64/tsukihi.dll (x86-64) and build-win32/tsukihi.dll (i686, stdcall entry points),
# stripped, each beside tsukihi.dll.debug, the DLL as linked.
WIN64_BUILD ?= build-win64
WIN32_BUILD ?= build-win32
# The Wine prefix that the tests under Wine share (made on first use).
WINE_PREFIX ?= build-wine

deps-windows:
	@scripts/setup windows

deps-windows32:
	@scripts/setup windows32

# (--no-warn-unused-cli: CMake reads the toolchain file on the first configure only.)
WINDOWS_ARGS = --no-warn-unused-cli -DTSUKIHI_LINUX_BUILD=$(abspath $(BUILD)) \
	-DTSUKIHI_WINE_PREFIX=$(abspath $(WINE_PREFIX))
windows: deps-windows
	cmake -S . -B $(WIN64_BUILD) $(WINDOWS_ARGS) \
		--toolchain cmake/toolchains/x86_64-w64-mingw32.cmake
	cmake --build $(WIN64_BUILD) -j $(JOBS)
	cmake -S . -B $(WIN32_BUILD) $(WINDOWS_ARGS) \
		--toolchain cmake/toolchains/i686-w64-mingw32.cmake
	cmake --build $(WIN32_BUILD) -j $(JOBS)

# Both DLLs' export and import tables, version resources and stripping, the stdcall returns of
# the 32-bit one, and the x86-64 one run under Wine against the Linux library on the golden days.
test-windows: windows build
	ctest --test-dir $(WIN32_BUILD) --output-on-failure -V -LE wine32
	ctest --test-dir $(WIN64_BUILD) --output-on-failure -V

# The 32-bit DLL run under 32-bit Wine: against the Linux library on the golden days, and called
# through stdcall pointers while the stack pointer is watched. Opt-in, as it changes the machine
# (scripts/setup windows32: the i386 architecture, wine32:i386, and QEMU where the kernel runs no
# 32-bit programs).
test-windows32: deps-windows32 windows build
	ctest --test-dir $(WIN32_BUILD) --output-on-failure -V -L wine32 --no-tests=error

# The library as WebAssembly (Emscripten from Debian) and the static site: build-web/site/
# (open index.html, or serve the folder). The module is copied into bindings/js/ for `npm pack`.
WEB_BUILD ?= build-web

deps-web:
	@scripts/setup web

web: deps-web
	emcmake cmake -S web -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(WEB_BUILD) -j $(JOBS)
	cp $(WEB_BUILD)/tsukihi.wasm bindings/js/tsukihi.wasm

# The page in headless Chromium and the npm package in Node, both against the native library
# and the tsukihi program (screenshots in $(WEB_BUILD)/artifacts/ and, at three widths,
# $(WEB_BUILD)/screenshots/).
test-web: web build
	cc -std=c99 -O2 -Wall -Wextra -Werror -Iinclude web/test/native_days.c \
		$(BUILD)/libtsukihi.so -Wl,-rpath,$(abspath $(BUILD)) -o $(WEB_BUILD)/native_days
	cd web/test && npm ci --no-audit --no-fund --loglevel=error
	TSUKIHI_NATIVE=$(abspath $(WEB_BUILD)/native_days) TSUKIHI_TOOL=$(abspath $(BUILD)/tools/tsukihi) \
		TSUKIHI_SITE=$(abspath $(WEB_BUILD)/site) TSUKIHI_ARTIFACTS=$(abspath $(WEB_BUILD)/artifacts) \
		TSUKIHI_SCREENSHOTS=$(abspath $(WEB_BUILD)/screenshots) \
		TSUKIHI_ROOT=$(CURDIR) node --test web/test/*.test.mjs

# The Debian packages libtsukihi1, libtsukihi-dev and tsukihi (CPack, cmake/Package.cmake), built
# for the prefix /usr into $(DEB_BUILD)/packages/, with all the hardening flags of dpkg-buildflags.
DEB_BUILD ?= build-deb

deps-deb:
	@scripts/setup deb

deb: deps-deb
	flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get $$1; } && \
	cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
		-DTSUKIHI_BUILD_TESTS=OFF -DTSUKIHI_BUILD_BENCH=OFF -DTSUKIHI_DEB_DOCS=ON \
		-DCMAKE_SKIP_INSTALL_RPATH=ON \
		-DCMAKE_C_FLAGS="$$(flags CFLAGS) $$(flags CPPFLAGS)" \
		-DCMAKE_CXX_FLAGS="$$(flags CXXFLAGS) $$(flags CPPFLAGS)" \
		-DCMAKE_EXE_LINKER_FLAGS="$$(flags LDFLAGS)" -DCMAKE_SHARED_LINKER_FLAGS="$$(flags LDFLAGS)"
	cmake --build $(DEB_BUILD) -j $(JOBS)
	rm -rf $(DEB_BUILD)/packages
	cd $(DEB_BUILD) && cpack -G DEB
	@ls $(DEB_BUILD)/packages/*.deb

# The packages unpacked into a scratch root: C and C++ hosts built against them with pkg-config
# and with CMake and run, the program run, and lintian on the three (no errors; warnings shown).
test-deb: deb
	tests/package/deb_test.sh $(DEB_BUILD)/packages

format:
	clang-format -i $$(git ls-files '*.c' '*.cpp' '*.h')

# Every build folder that these targets make.
clean:
	rm -rf $(BUILD) build-* $(WIN64_BUILD) $(WIN32_BUILD) $(WINE_PREFIX)
