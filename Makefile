# The two commands of the README: `make play` runs the game, `make test` runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBLIGHTGATE_WERROR=ON

.PHONY: all deps configure build play test bench format check-format clean sanitize soak fuzz

all: build

deps:
	bash scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# A fresh data folder each time, so the script always meets a first start; the host's exit status is kept.
play: build
	@data=$$(mktemp -d -t blightgate-play.XXXXXX) && \
	./$(BUILD)/blightgate --input assets/input/play.json --data-dir "$$data"; \
	status=$$?; rm -rf "$$data"; exit $$status

test: build check-format
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600
	# The save-file reader under AddressSanitizer and UndefinedBehaviorSanitizer: the io tests with the full
	# mutation run.
	cmake -S . -B build-asan $(CMAKE_FLAGS) -DBLIGHTGATE_SANITIZE=ON
	cmake --build build-asan --target engine_io_tests fuzz_tests -j $(JOBS)
	cd build-asan && BLIGHTGATE_MUTATIONS=100000 ./engine_io_tests
	# Every reader of outside input (saves, scenes and templates, item tables, languages, input scripts, savemake's
	# descriptions, the physics, quality and services settings) under the same sanitizers: the shipped files, the
	# committed fuzz corpus, every failure a fuzzer found, and 10000 mutated files per reader.
	cd build-asan && BLIGHTGATE_MUTATIONS=10000 ./fuzz_tests
	# The threaded paths under ThreadSanitizer, with the main-thread checks compiled in: the SDK simulators, posting,
	# the log, and the services' providers that the simulators answer on their thread. Any report fails the run.
	cmake -S . -B build-tsan $(CMAKE_FLAGS) -DBLIGHTGATE_SANITIZE_THREAD=ON
	cmake --build build-tsan --target engine_sdk_tests engine_core_tests services_tests -j $(JOBS)
	cd build-tsan && TSAN_OPTIONS=halt_on_error=1 ./engine_sdk_tests && TSAN_OPTIONS=halt_on_error=1 ./engine_core_tests \
		&& TSAN_OPTIONS=halt_on_error=1 ./services_tests
	# The navigation mesh's tile checks, on damaged meshes.
	cmake --build build-asan --target engine_navigation_tests -j $(JOBS)
	cd build-asan && BLIGHTGATE_MUTATIONS=50000 ./engine_navigation_tests

# An hour of game time played back to back in one host process: peak memory, growth per run, wall time.
soak: build
	python3 tools/soak/soak.py --host $(BUILD)/blightgate --hour

# Each reader of outside input under libFuzzer for FUZZ_SECONDS (clang, in a build folder of its own). What a run
# finds is kept in tests/fuzz/crashes/TARGET/ (replayed by make test once committed); the corpus it grows stays in
# build-fuzz/corpus/TARGET/ (`make fuzz-merge` folds it into the committed corpus).
FUZZ_SECONDS ?= 60
fuzz:
	bash scripts/install-deps fuzz
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DBLIGHTGATE_FUZZ=ON
	cmake --build build-fuzz --target blightgate_fuzz -j $(JOBS)
	bash scripts/run-fuzzers build-fuzz $(FUZZ_SECONDS)

fuzz-merge:
	bash scripts/run-fuzzers build-fuzz merge

bench: build
	cmake --build $(BUILD) --target bench_all -j $(JOBS)
	bash scripts/run-benchmarks $(BUILD)

check-format:
	bash scripts/check-format

format:
	bash scripts/check-format --fix

clean:
	rm -rf $(BUILD) build-asan build-tsan build-fuzz
