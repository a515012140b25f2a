# SPDX-License-Identifier: MIT
# The two commands a newcomer needs: `make run` and `make test`.
BUILD ?= build
JOBS ?= 2
CMAKE_FLAGS ?=

.PHONY: all deps configure build test run bench screenshot install package clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

run: build
	@scripts/run-gadget $(BUILD)

bench: build
	@scripts/run-benchmarks $(BUILD)

screenshot: build
	@scripts/screenshot $(BUILD)

install: build
	@cmake --install $(BUILD)

package: build
	@cd $(BUILD) && cpack

clean:
	@rm -rf $(BUILD)
