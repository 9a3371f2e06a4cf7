# Two commands for a new machine:  `make play` builds and starts the game, `make test` builds
# and runs every test. Both install missing Debian packages first (scripts/deps.sh).
PRESET ?= dev
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: deps configure build play test bench soak format clean

deps:
	@scripts/deps.sh

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

# The game is played from an optimised build with debug info; tests keep their own presets.
play: PRESET=play
play: build
	./build/$(PRESET)/host/biscuit $(ARGS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

# On one core, so the figures are what a phone's single busy core gives.
ONE_CORE := $(shell command -v taskset >/dev/null && echo taskset -c 0)
bench: PRESET=release
bench: build
	@for b in build/release/bench/bench_*; do echo "== $$b"; $(ONE_CORE) $$b; done

soak: build
	BISCUIT_SOAK=1 ctest --preset $(PRESET) -R monkey --output-on-failure

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
