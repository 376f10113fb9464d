# Two entry points: `make run` builds and starts the program, `make test` builds
# everything and runs every test. Both install missing Debian packages first.
BUILD ?= build
PACKAGES = cmake ninja-build g++ libncurses-dev libgtest-dev libbenchmark-dev tmux mtools dosfstools
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test build deps

run: build
	./$(BUILD)/ztk

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@./.ci/install-packages $(PACKAGES)
