# vesperlance: `make play` and `make test` are all the set-up a fresh Debian 12 machine needs.
PRESET ?= default

.PHONY: all deps configure build play serve test bench asan tsan fuzz clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

play: build
	cd build/game && ./vesperlance

# The ranking server on 127.0.0.1:8029, its SQLite store in ranking-data/ (kept by `make clean`).
serve: build
	build/game/vesperlance-server $(SERVE_ARGS)

test: build
	ctest --preset $(PRESET)
	@if [ "$(PRESET)" = default ]; then scripts/replay-determinism; fi

bench: build
	@scripts/run-bench

asan:
	@$(MAKE) --no-print-directory test PRESET=asan

tsan:
	@$(MAKE) --no-print-directory test PRESET=tsan

# Every fuzz target for FUZZ_SECONDS (default 60) each; fails on any finding.
fuzz: deps
	@scripts/run-fuzz

clean:
	rm -rf build build-debug build-asan build-tsan build-fuzz
