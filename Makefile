# Entry points. Each target installs what is missing before it builds.
# JOBS is how many compile jobs run at once (`make play JOBS=4`); it defaults
# to CMAKE_BUILD_PARALLEL_LEVEL when that is set, else to every core.
JOBS ?= $(or $(CMAKE_BUILD_PARALLEL_LEVEL),$(shell nproc))
DEPS = scripts/install-deps

# The web build: `make web` serves it on http://$(HOST):$(PORT)/ through
# roadside-server, with the game-services API on the same origin; `make
# server` starts the API alone there. SERVER_ARGS adds to its command line
# (e.g. SERVER_ARGS="--database postgresql://roadside@db:5432/roadside").
HOST ?= 127.0.0.1
PORT ?= 8000
SERVER = ./build/release/roadside-server
SERVER_ARGS ?=
WEB_SITE = build/web/site
WEB_TEST_MODULES = tests/web/node_modules/.package-lock.json
WEB_BENCH_MODULES = bench/web/node_modules/.package-lock.json

# `make install` puts the release game under $(PREFIX); `make package` builds
# its two .deb packages, roadside and roadside-server.
PREFIX ?= /usr/local

.PHONY: install package play test bench balance server screenshots deps build-release build-asan build-debug clean web build-web test-web format format-check

# Only the game and the files it reads (not the benchmarks or the tools).
play: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target roadside
	./build/release/roadside

test: format-check build-asan build-debug build-release build-web $(WEB_TEST_MODULES)
	cd build/asan && ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory test-web

# Browser tests of the web build: headless chromium as a phone.
test-web: build-web $(WEB_TEST_MODULES)
	cd tests/web && node --test

web: build-web build-release
	@if [ "$(HOST)" = 0.0.0.0 ]; then \
	  for a in $$(hostname -I 2>/dev/null); do echo "Roadside: http://$$a:$(PORT)/"; done; \
	else echo "Roadside: http://$(HOST):$(PORT)/"; fi
	$(SERVER) --listen $(HOST):$(PORT) --site $(WEB_SITE) $(SERVER_ARGS)

server: build-release
	$(SERVER) --listen $(HOST):$(PORT) $(SERVER_ARGS)

install: build-release
	cmake --install build/release --prefix $(PREFIX)

package: build-release
	rm -f build/release/*.deb
	cd build/release && cpack -G DEB
	@ls build/release/*.deb

screenshots: build-release
	scripts/screenshots build/release/roadside docs/screenshots

bench: build-release build-web $(WEB_TEST_MODULES) $(WEB_BENCH_MODULES)
	bench/run-all \
	    './build/release/bench/roadside_bench' \
	    'bench/frame-instructions build/release/bench/roadside_frame_instructions' \
	    'bench/first-frame build/release/roadside' \
	    'bench/desktop-memory build/release/roadside build/release/bench/roadside_bench_window' \
	    'bench/desktop-cpu build/release/roadside build/release/bench/roadside_bench_window' \
	    'node bench/web-start.mjs' \
	    'node bench/web-play.mjs' \
	    'node bench/web-away.mjs' \
	    'bench/server-load $(SERVER)' \
	    'bench/server-peers $(SERVER) ./build/release/bench/roadside_bench_group_commit'

# The balance lab: every strategy plays a 2-hour game (build/balance holds
# the CSV files); the charts go to docs/balance.
BALANCE_RUN = build/balance
balance: build-release
	./build/release/roadside-balance --strategy all --seed 1 --minutes 120 --out $(BALANCE_RUN) --away-check 1,2,8
	mkdir -p docs/balance
	cp $(BALANCE_RUN)/*.png $(BALANCE_RUN)/*.svg $(BALANCE_RUN)/away-check.md docs/balance/

deps:
	@$(DEPS)

# C++ sources follow .clang-format: `make format` rewrites them, `make test` checks them first.
FORMAT_FILES = git ls-files -z '*.cpp' '*.h'
format: deps
	@$(FORMAT_FILES) | xargs -0 clang-format -i

format-check: deps
	@$(FORMAT_FILES) | xargs -0 clang-format --dry-run -Werror || \
	  { echo "format-check: sources differ from .clang-format; run 'make format'"; exit 1; }

build-release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

build-asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)

# Built by `make test` so that every preset it offers keeps building.
build-debug: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)

build-web: deps
	cmake --preset web >/dev/null
	cmake --build --preset web -j $(JOBS)

# playwright-core from the committed lockfile, into tests/web/node_modules.
$(WEB_TEST_MODULES): tests/web/package.json tests/web/package-lock.json
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error

# The web benchmark's peer page (Phaser), into bench/web/node_modules.
$(WEB_BENCH_MODULES): bench/web/package.json bench/web/package-lock.json
	cd bench/web && npm ci --no-audit --no-fund --loglevel=error

clean:
	rm -rf build
