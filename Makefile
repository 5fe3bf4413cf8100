# Entry points. Each target installs what is missing before it builds.
JOBS ?= $(shell nproc)
DEPS = scripts/install-deps

.PHONY: play test bench deps build-release build-asan clean

play: build-release
	./build/release/roadside

test: build-asan
	cd build/asan && ctest --output-on-failure -j $(JOBS)

bench: build-release
	./build/release/bench/roadside_bench

deps:
	@$(DEPS)

build-release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

build-asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)

clean:
	rm -rf build
