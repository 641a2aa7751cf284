# A thin front to CMake.
BUILD ?= build
CMAKE_ARGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build run test bench clean format

all: build

# Missing Debian packages are installed first, so that a fresh clone needs nothing else.
deps:
	@scripts/setup

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Today's almanac for Tokyo.
run: build
	$(BUILD)/examples/host

# Build everything and run every test.
test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Benchmarks of the library (Google Benchmark).
bench: build
	$(BUILD)/bench/tsukihi_bench

format:
	clang-format -i $$(git ls-files '*.c' '*.cpp' '*.h')

clean:
	rm -rf $(BUILD)
