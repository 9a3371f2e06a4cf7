# Two commands for a new machine:  `make play` builds and starts the game, `make test` builds
# and runs every test. Both install missing Debian packages first (scripts/deps.sh).
PRESET ?= dev
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: deps configure build play test bench soak format clean web web-deps web-test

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

# Where Chromium is installed (CI installs it), the tests include the browser build played in
# headless Chromium (`web_browser`), so `make test` builds the page first; WEB=0 leaves it out.
CHROMIUM := $(or $(BISCUIT_CHROMIUM),$(shell command -v chromium || command -v chromium-browser))
WEB ?= $(if $(CHROMIUM),1,0)
test: build $(if $(filter 1,$(WEB)),web)
	ctest --preset $(PRESET) -j $(JOBS)

# On one core, so the figures are what a phone's single busy core gives.
ONE_CORE := $(shell command -v taskset >/dev/null && echo taskset -c 0)
bench: PRESET=release
bench: build
	@for b in build/release/bench/bench_*; do \
	  [ "$${b##*/}" = bench_soak ] && continue; echo "== $$b"; $(ONE_CORE) $$b; done

# The monkey's long storm, then the whole self-play over and over for an hour of game time
# (memory growth per hour, release build).
soak: build
	BISCUIT_SOAK=1 ctest --preset $(PRESET) -R monkey --output-on-failure
	@$(MAKE) --no-print-directory build PRESET=release
	build/release/bench/bench_soak

# The browser build: the libraries for WebAssembly once into build/web-deps, the game with
# emscripten, the static page in build/web/ (serve it with `python3 -m http.server -d build/web`).
# The pack comes from the native build of PRESET.
WEB_JOBS ?= $(shell n=$$(nproc); [ $$n -gt 8 ] && n=8; echo $$n)
# Debian's emscripten finds its JavaScript parser (node-acorn) in Debian's Node.js folder.
web web-deps web-test: export NODE_PATH := /usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))
# emcc checks its tools again at every link (Debian freezes the cache that would remember it).
web web-deps web-test: export EMCC_SKIP_SANITY_CHECK := 1
web-deps:
	@JOBS=$(WEB_JOBS) scripts/web-deps.sh

web: build web-deps
	@emcmake cmake -S host/web -B build/web-obj -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DBISCUIT_WEB_DEPS=$(CURDIR)/build/web-deps/prefix \
	  -DBISCUIT_PACK_DIR=$(CURDIR)/build/$(PRESET)/pack -DBISCUIT_WEB_OUT=$(CURDIR)/build/web >/dev/null
	@cmake --build build/web-obj -j $(WEB_JOBS)
	@echo "build/web/ is ready: python3 -m http.server -d build/web"

# Plays the browser build in headless Chromium (self-play through every level, a touch on the
# main menu, a key frame against the native picture).
web-test: web
	python3 tests/web/web_test.py --site build/web --native build/$(PRESET)/host/biscuit

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
