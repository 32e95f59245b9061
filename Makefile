# The two commands of the README: `make play` runs the game, `make test` runs the tests.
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

# The second compiler of the tree: clang, with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	@$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DPVGAME_WERROR=ON -DPVGAME_SANITIZE=ON -DPVGAME_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug"

bench: build
	@$(BUILD)/bench/pvgame_bench

clean:
	rm -rf build build-asan
