# The README's commands: `make demo` runs the demo, `make test` runs every test.
JOBS ?= $(shell nproc)
# Ninja by default (scripts/install-deps installs it); `make test GENERATOR="Unix Makefiles"` builds
# with the other. A build folder keeps the generator it was made with.
GENERATOR ?= Ninja
gen = $(if $(wildcard $(1)/CMakeCache.txt),,-G "$(GENERATOR)")

.PHONY: deps demo test tsan bench fuzz fuzz-smoke clean

deps:
	@scripts/install-deps

# The demo builds against the installed library, as a host would (demo/CMakeLists.txt).
demo: deps
	cmake -S . -B build/release $(call gen,build/release) -DCMAKE_BUILD_TYPE=Release -DTNC_BUILD_TESTS=OFF
	cmake --build build/release -j $(JOBS)
	cmake --install build/release --prefix build/release/prefix >/dev/null
	cmake -S demo -B build/demo $(call gen,build/demo) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_PREFIX_PATH=$(CURDIR)/build/release/prefix
	cmake --build build/demo -j $(JOBS)
	cd build/release && ../demo/tarnic_demo

# The sanitized builds use clang: it compiles them several times faster than g++, and its libFuzzer
# lets the fuzz targets link the tests' own objects (build/asan serves `make test` and `make fuzz`).
SANITIZED = -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
ASAN_BUILD = cmake -S . -B build/asan $(call gen,build/asan) $(SANITIZED) -DTNC_SANITIZE=address -DTNC_BUILD_FUZZ=ON

test: deps
	$(ASAN_BUILD)
	cmake --build build/asan -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir build/asan -j $(JOBS) --output-on-failure

tsan: deps
	cmake -S . -B build/tsan $(call gen,build/tsan) $(SANITIZED) -DTNC_SANITIZE=thread
	cmake --build build/tsan -j $(JOBS)
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 ctest --test-dir build/tsan -j $(JOBS) --output-on-failure

bench: deps
	cmake -S . -B build/bench $(call gen,build/bench) -DCMAKE_BUILD_TYPE=Release -DTNC_BUILD_TESTS=OFF -DTNC_BUILD_BENCH=ON
	cmake --build build/bench -j $(JOBS)

# libFuzzer targets of fuzz/, with AddressSanitizer and UBSan, in the tests' build folder.
fuzz: deps
	$(ASAN_BUILD)
	cmake --build build/asan -j $(JOBS) --target tarnic_fuzzers

# Every target for 30 seconds, side by side; fails on any crash, leak or sanitizer report.
fuzz-smoke: fuzz
	scripts/fuzz-run -t 30 -j $(JOBS)

clean:
	rm -rf build
