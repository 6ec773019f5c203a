# The commands the README gives. Each one installs what it needs first.
JOBS   ?= $(shell nproc)
WERROR ?= OFF
ARGS   ?=
FUZZ_SECONDS ?= 600

.PHONY: deps release debug asan play test test-debug test-asan bench fuzz soak clean

deps:
	bash scripts/install-deps.sh

release: deps
	cmake --preset release -DWERROR=$(WERROR) >/dev/null
	cmake --build --preset release -j $(JOBS)

debug: deps
	cmake --preset debug -DWERROR=$(WERROR) >/dev/null
	cmake --build --preset debug -j $(JOBS)

asan: deps
	cmake --preset asan -DWERROR=$(WERROR) >/dev/null
	cmake --build --preset asan -j $(JOBS)

play: release
	./build/release/evac $(ARGS)

test-debug: debug
	ctest --preset debug -j $(JOBS)

test-asan: asan
	ctest --preset asan -j $(JOBS)

test: test-debug test-asan

bench: release
	set -e; for b in build/release/bench/evac_bench_*; do echo "== $$b"; "$$b"; done

fuzz: deps
	FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) bash scripts/fuzz.sh

# Not in CI: the built-in player plays 200 levels in one process, on the release and on the
# sanitizer build; each run reports its peak memory early and at the end, and fails on growth
# above 5% or on any error line.
soak: release asan
	./build/release/evac_soak
	./build/asan/evac_soak

clean:
	rm -rf build
