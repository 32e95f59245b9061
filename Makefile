# The two commands of the README: `make play` runs the game (in a window where a display exists,
# else the headless demo: pvgame decides at run time), `make test` runs the tests.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: play test deps configure build sanitize bench clean

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	@$(BUILD)/app/pvgame $(ARGS)

test: CMAKE_FLAGS += -DPVGAME_WERROR=ON
test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

sanitize:
	@$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DPVGAME_SANITIZE=ON -DPVGAME_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug"

bench: build
	@$(BUILD)/bench/pvgame_bench
	@bench/player/frame_time.sh $(BUILD)

clean:
	rm -rf build build-asan
