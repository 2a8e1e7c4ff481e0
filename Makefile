# Pelastrum: one-word entry points. `make run` and `make test` work as the
# first command on a fresh Debian 12 machine (they install what is missing).

BUILD    ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
RELEASE_BUILD ?= build-release
CLANG_BUILD ?= build-clang
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)
# Warnings are errors under CI.
CMAKE_FLAGS ?= $(if $(CI),-DPELASTRUM_WERROR=ON,)

.PHONY: all deps configure build run build-run test test-asan test-tsan test-same-bits bench clean

all: build

# Everything every target below needs (tests, benchmarks, lint, fuzzer,
# package, the tests' locale).
deps:
	@bash tools/install-deps.sh all

# Tests and benchmarks are switched on explicitly: a build folder that
# `make run` configured without them gets them back here.
configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DPELASTRUM_BUILD_TESTS=ON -DPELASTRUM_BUILD_BENCH=ON >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# `make run` installs and builds only what the program needs: the compiler
# and wxWidgets, and the pelastrum and pelastrum-batch targets with their
# libraries (the README's examples use both). A new build
# folder is configured without tests and benchmarks (no GoogleTest or Google
# Benchmark needed); one that already has them keeps them, so switching
# between `make run` and `make test` never regenerates or rebuilds the tree.
RUN_CMAKE_FLAGS = $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DPELASTRUM_BUILD_TESTS=OFF -DPELASTRUM_BUILD_BENCH=OFF)

build-run:
	@bash tools/install-deps.sh run
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(RUN_CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target pelastrum pelastrum-batch

run: build-run
	./$(BUILD)/pelastrum

test: build
	@bash tools/run-tests.sh $(BUILD)

# The test programs, one per library (tests/ mirrors src/).
TEST_PROGRAMS = model_tests session_tests view_tests app_core_tests batch_tests gui_tests

# The sanitized suite: only what its tests run is built (the test programs,
# the program, the batch tool and the examples' generator; not the pictures'
# tools, which no test starts).
ASAN_TARGETS = $(TEST_PROGRAMS) pelastrum pelastrum-batch pelastrum-examples

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) $(CMAKE_FLAGS) -DPELASTRUM_SANITIZE=ON -DPELASTRUM_BUILD_BENCH=OFF -DPELASTRUM_UNITY=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target $(ASAN_TARGETS)
	@bash tools/run-sanitized-tests.sh $(ASAN_BUILD)

# The test programs built with ThreadSanitizer in a folder of their own, and
# run once each (tools/run-tsan-tests.sh); only the targets they need are built.
test-tsan: deps
	@cmake -S . -B $(TSAN_BUILD) $(CMAKE_FLAGS) -DPELASTRUM_TSAN=ON -DPELASTRUM_BUILD_BENCH=OFF -DPELASTRUM_UNITY=ON >/dev/null
	@cmake --build $(TSAN_BUILD) -j $(JOBS) --target $(TEST_PROGRAMS)
	@bash tools/run-tsan-tests.sh $(TSAN_BUILD)

# The same bits from any build: the model's and the session's tests and the
# batch tool built for Release (-O3) with GCC and with Clang (only those
# targets, the libraries eight sources to a unit); the tests run in both, and
# the batch tool's fingerprints of every integrator on every path compared
# with those of the -O2 build (tools/same-bits.sh).
SAME_BITS_TARGETS = model_tests session_tests pelastrum-batch
SAME_BITS_FLAGS = $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release -DPELASTRUM_BUILD_BENCH=OFF -DPELASTRUM_UNITY=ON

test-same-bits: build
	@cmake -S . -B $(RELEASE_BUILD) $(SAME_BITS_FLAGS) >/dev/null
	@cmake --build $(RELEASE_BUILD) -j $(JOBS) --target $(SAME_BITS_TARGETS)
	@CXX=clang++ cmake -S . -B $(CLANG_BUILD) $(SAME_BITS_FLAGS) >/dev/null
	@cmake --build $(CLANG_BUILD) -j $(JOBS) --target $(SAME_BITS_TARGETS)
	@for build in $(RELEASE_BUILD) $(CLANG_BUILD); do \
	  $$build/tests/model_tests --gtest_brief=1 && $$build/tests/session_tests --gtest_brief=1 || exit 1; \
	done
	@bash tools/same-bits.sh $(BUILD)/src/batch/pelastrum-batch \
	  $(RELEASE_BUILD)/src/batch/pelastrum-batch $(CLANG_BUILD)/src/batch/pelastrum-batch

bench: build
	./$(BUILD)/bench/pelastrum_bench
	xvfb-run -a -s "-screen 0 1280x1024x24" ./$(BUILD)/bench/gui_bench

.PHONY: package lint format screenshot screenshot-drag screenshot-add integrators-picture graphs-picture animation inspector-picture overlays-picture

# The Debian package (pelastrum_VERSION_ARCH.deb in the build folder), made by
# CPack from the build; its dependencies are computed by dpkg-shlibdeps.
package: build
	@cd $(BUILD) && cpack -G DEB
	@ls -1 $(BUILD)/pelastrum_*.deb

# The formatting check and clang-tidy over every source file of the build;
# fails on any finding.
lint: configure
	@bash tools/lint.sh $(BUILD)

# Formats every C++ source as .clang-format says.
format:
	@bash tools/format.sh

# docs/screenshot.png: the program as it starts, under Xvfb, its clock run
# for 20 s so that the trails build up (tools/screenshot.sh). Only the
# program is built, as for `make run`.
screenshot: build-run
	@bash tools/screenshot.sh $(BUILD) docs/screenshot.png

# docs/launch-drag.png: the same, then a launch drag held with its preview.
screenshot-drag: build-run
	@bash tools/screenshot.sh $(BUILD) docs/launch-drag.png 6 drag

# docs/add-units.png: the Add Object dialog with a unit typed in each field.
screenshot-add: build-run
	@bash tools/screenshot.sh $(BUILD) docs/add-units.png 1 add

# docs/integrators.png: the start-up universe after 20,000 steps, Classic
# beside PEFRL, painted by the program's own painter under Xvfb.
integrators-picture: build
	xvfb-run -a -s "-screen 0 1280x1024x24" ./$(BUILD)/tools/pictures/pelastrum-integrator-picture docs/integrators.png

# docs/figure-eight.gif: figure-eight.plm over one period (92 steps of 600 s),
# recorded by Record Animation on the program's main window under Xvfb, with
# a configuration folder of its own (the file opened joins no recent list).
animation: build
	@config=$$(mktemp -d) && \
	  XDG_CONFIG_HOME=$$config xvfb-run -a -s "-screen 0 1280x1024x24" \
	    ./$(BUILD)/tools/pictures/pelastrum-animation-picture examples/figure-eight.plm \
	    docs/figure-eight.gif 92 2; \
	  status=$$?; rm -rf "$$config"; exit $$status

# docs/graphs.png: the Graphs window over 1000 steps of inner-planets.plm at
# 64 times the opening step, as the program shows it under Xvfb.
graphs-picture: build
	xvfb-run -a -s "-screen 0 1280x1024x24" ./$(BUILD)/tools/pictures/pelastrum-graphs-picture examples/inner-planets.plm docs/graphs.png 6

inspector-picture: build
	xvfb-run -a -s "-screen 0 1280x1024x24" ./$(BUILD)/tools/pictures/pelastrum-inspector-picture examples/solar-system-2026.plm docs/inspector.png 3

# docs/overlays.png: the Solar System example with its predicted paths,
# gravity arrows, labels and the measuring tape from the Sun to the Earth.
overlays-picture: build
	xvfb-run -a -s "-screen 0 1280x1024x24" ./$(BUILD)/tools/pictures/pelastrum-overlays-picture examples/solar-system-2026.plm docs/overlays.png 0 3

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(RELEASE_BUILD) $(CLANG_BUILD) $(FUZZ_BUILD)

# ---------------------------------------------------------------- reliability

FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60
# Small allocation stacks and quarantine make the fuzzer about twice as fast;
# to see a crash's full report, run the fuzzer on its artifact without them.
FUZZ_ASAN_OPTIONS ?= malloc_context_size=0:quarantine_size_mb=16:max_malloc_fill_size=0

.PHONY: fuzz soak

# The save-file reader under libFuzzer (clang, ASan, UBSan) for FUZZ_SECONDS
# seconds. Inputs it finds go to $(FUZZ_BUILD)/corpus, crashes to
# $(FUZZ_BUILD)/artifacts; fuzz/corpus holds the seed files.
fuzz: deps
	@cmake -S fuzz -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@mkdir -p $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/artifacts
	ASAN_OPTIONS=$(FUZZ_ASAN_OPTIONS) ./$(FUZZ_BUILD)/universe_file_fuzzer \
	  -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 \
	  -dict=fuzz/universe.dict -artifact_prefix=$(FUZZ_BUILD)/artifacts/ \
	  $(FUZZ_BUILD)/corpus fuzz/corpus

# A million ticks of the start-up universe and 10,000 of a 1000-body one,
# with memory and non-finite values reported (needs Xvfb for its bitmap).
soak: build
	xvfb-run -a -s "-screen 0 1280x1024x24" ./$(BUILD)/bench/pelastrum_soak
