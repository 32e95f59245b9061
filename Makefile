# The two commands of the README: `make play` runs the game (in a window where a display exists,
# else the headless demo: pvgame decides at run time), `make test` runs the tests.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: play test deps configure build sanitize bench fuzz soak clean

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

# Each fuzz target for FUZZ_SECONDS (libFuzzer, clang), starting from its corpus in fuzz/corpus/.
FUZZ_SECONDS ?= 60
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPVGAME_FUZZ=ON -DPVGAME_BENCH=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_scene fuzz_scenario fuzz_cipher fuzz_image fuzz_config fuzz_cooked
	@scripts/run_fuzzers.sh build-fuzz $(FUZZ_SECONDS)

# The whole benchmark suite and its peers; writes the figures' table of bench/README.md.
bench: build
	@scripts/bench_report.py $(BUILD)/bench/pvgame_bench
	@bench/player/frame_time.sh $(BUILD)

# Every walkthrough back to back, SOAK_ROUNDS times, in one process: memory must hold from round 2
# on and no stray error line may be written (docs/tests.md). Until walkthroughs exist it soaks the
# scripts that play the game's own scenes.
SOAK_ROUNDS ?= 10
soak: build
	@scripts="$$(ls tests/walkthroughs/*.scn 2>/dev/null)"; \
	if [ -z "$$scripts" ]; then \
	  echo "no walkthroughs in tests/walkthroughs yet: soaking tests/game and tests/scenarios/gameplay instead"; \
	  scripts="$$(ls tests/game/*.scn tests/scenarios/gameplay/*.scn)"; \
	fi; \
	$(BUILD)/app/pvgame soak --rounds $(SOAK_ROUNDS) --data $(CURDIR) --user-dir $(BUILD)/soak $$scripts

clean:
	rm -rf build build-asan build-fuzz
