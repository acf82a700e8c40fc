# make run: install what is missing, build, start the program.  make test: the same, then every test.
BUILD := build
BUILD32 := build-win32
JOBS := $(shell nproc)

.PHONY: all deps build run test layers bench fuzz clean

all: build

deps:
	@sh scripts/deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw64.cmake

$(BUILD32)/build.ninja:
	cmake -S . -B $(BUILD32) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw32.cmake -DOML_TESTS=OFF

# build: the 64-bit flavour that this machine's Wine runs (tests, make run);
# build-win32: the 32-bit program for Windows, from the same sources.
build: deps
	@$(MAKE) --no-print-directory $(BUILD)/build.ninja $(BUILD32)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)
	cmake --build $(BUILD32) -j $(JOBS)

# run builds only the 64-bit program folder and the demonstration's tools, not the tests or the
# 32-bit program.
run: deps
	@$(MAKE) --no-print-directory $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target program
	sh scripts/run.sh

# Includes point down the layers (kits, toolkit, base, decode and mailbox, subsystems, app).
layers:
	python3 scripts/layer-check.py

test: layers build
	sh scripts/test-native.sh
	sh scripts/fuzz-seeds.sh
	sh scripts/test.sh

# Each libFuzzer target for a bounded time (FUZZ_SECONDS each, 30 by default).
fuzz: deps
	sh scripts/fuzz.sh $(or $(FUZZ_SECONDS),30)

bench: build
	cmake --build $(BUILD) -j $(JOBS) --target benches
	sh scripts/bench.sh

clean:
	rm -rf $(BUILD) $(BUILD32)
