# Two entry points: `make run` builds and starts the program, `make test` builds
# everything and runs every test. Both install missing Debian packages first.
BUILD ?= build
PACKAGES = cmake ninja-build g++ libncurses-dev libgtest-dev libbenchmark-dev libxml2-dev tmux mtools dosfstools \
  tj3 xsltproc planner-data libxml2-utils
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# `make install` puts the program and its manual page below PREFIX; DESTDIR, when set,
# is put in front of every installed path (for packaging and staged installs).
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

.PHONY: run test build deps install fuzz bench

run: build
	./$(BUILD)/ztk

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@./.ci/install-packages $(PACKAGES)

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

fuzz: deps
	@./.ci/install-packages clang
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DZT_FUZZ=ON \
	  -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz
	./fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: deps
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target zt_bench
	./$(BENCH_BUILD)/zt_bench $(BENCH_ARGS)
