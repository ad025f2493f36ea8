# The two commands of the README: `make play` runs the game, `make test` runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBLIGHTGATE_WERROR=ON

.PHONY: all deps configure build play test bench format check-format clean sanitize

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
	cmake --build build-asan --target engine_io_tests -j $(JOBS)
	cd build-asan && BLIGHTGATE_MUTATIONS=100000 ./engine_io_tests
	# The threaded paths under ThreadSanitizer, with the main-thread checks compiled in: the SDK simulators, posting,
	# the log, and the services' providers that the simulators answer on their thread. Any report fails the run.
	cmake -S . -B build-tsan $(CMAKE_FLAGS) -DBLIGHTGATE_SANITIZE_THREAD=ON
	cmake --build build-tsan --target engine_sdk_tests engine_core_tests services_tests -j $(JOBS)
	cd build-tsan && TSAN_OPTIONS=halt_on_error=1 ./engine_sdk_tests && TSAN_OPTIONS=halt_on_error=1 ./engine_core_tests \
		&& TSAN_OPTIONS=halt_on_error=1 ./services_tests
	# The navigation mesh's tile checks, on damaged meshes.
	cmake --build build-asan --target engine_navigation_tests -j $(JOBS)
	cd build-asan && BLIGHTGATE_MUTATIONS=50000 ./engine_navigation_tests

bench: build
	cmake --build $(BUILD) --target bench_all -j $(JOBS)
	bash scripts/run-benchmarks $(BUILD)

check-format:
	bash scripts/check-format

format:
	bash scripts/check-format --fix

clean:
	rm -rf $(BUILD) build-asan build-tsan
