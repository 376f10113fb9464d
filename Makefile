# Two entry points: `make run` builds the program alone and starts it, `make test` builds
# everything (program, tests, fuzz drivers, benchmarks) and runs every test. Each installs
# the missing Debian packages it needs first: the program's own, and for the tests also
# the test-only ones and the outside tools the tests run.
BUILD ?= build
PROGRAM_PACKAGES = cmake ninja-build g++ libncurses-dev libxml2-dev
TEST_PACKAGES = libgtest-dev libbenchmark-dev tmux mtools dosfstools tj3 xsltproc planner-data \
  libxml2-utils locales strace chromium librsvg2-bin poppler-utils cups cups-client cups-daemon \
  printer-driver-cups-pdf \
  gnumeric libreoffice-calc-nogui
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# `make install` puts the program, optimised and stripped, and its manual page below
# PREFIX; DESTDIR, when set, is put in front of every installed path (for packaging and
# staged installs).
PREFIX ?= /usr/local
DESTDIR ?=

# `make fuzz` builds the fuzz targets with clang and libFuzzer in FUZZ_BUILD and runs each
# for FUZZ_SECONDS; it fails when any of them finds a fault.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 30

# `make bench` builds the benchmarks optimised in BENCH_BUILD and runs them all; extra
# arguments for the benchmark program go in BENCH_ARGS (e.g. --benchmark_filter=Print).
BENCH_BUILD ?= build-bench
BENCH_ARGS ?=

.PHONY: run test program build deps-program deps-test install fuzz bench

run: program
	./$(BUILD)/ztk

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The program and the libraries it is made of, nothing else; the tests are left out of
# the build so that their packages are not needed.
program: deps-program
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
	cmake --build $(BUILD) -j $(JOBS) --target ztk

build: deps-test
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
	cmake --build $(BUILD) -j $(JOBS)

deps-program:
	@./.ci/install-packages $(PROGRAM_PACKAGES)

deps-test: deps-program
	@./.ci/install-packages $(TEST_PACKAGES)

install: program
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

fuzz: deps-program
	@./.ci/install-packages clang
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DZT_FUZZ=ON \
	  -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz
	./fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: deps-test
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target zt_bench
	./$(BENCH_BUILD)/zt_bench $(BENCH_ARGS)
