# Pelastrum: one-word entry points. `make run` and `make test` work as the
# first command on a fresh Debian 12 machine (they install what is missing).

BUILD    ?= build
ASAN_BUILD ?= build-asan
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)
# Warnings are errors under CI.
CMAKE_FLAGS ?= $(if $(CI),-DPELASTRUM_WERROR=ON,)

.PHONY: all deps configure build run test test-asan bench clean

all: build

deps:
	@bash tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/pelastrum

test: build
	@bash tools/run-tests.sh $(BUILD)

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) $(CMAKE_FLAGS) -DPELASTRUM_SANITIZE=ON -DPELASTRUM_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@bash tools/run-tests.sh $(ASAN_BUILD)

bench: build
	./$(BUILD)/bench/pelastrum_bench
	xvfb-run -a -s "-screen 0 1280x1024x24" ./$(BUILD)/bench/gui_bench

.PHONY: package lint screenshot

# The Debian package (pelastrum_VERSION_ARCH.deb in the build folder), made by
# CPack from the build; its dependencies are computed by dpkg-shlibdeps.
package: build
	@cd $(BUILD) && cpack -G DEB
	@ls -1 $(BUILD)/pelastrum_*.deb

# clang-tidy over every source file of the build; fails on any finding.
lint: configure
	@bash tools/lint.sh $(BUILD)

# docs/screenshot.png: the program under Xvfb, running for a few seconds.
screenshot: build
	@bash tools/screenshot.sh $(BUILD) docs/screenshot.png

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
