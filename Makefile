# Front door over CMake. `make run` plays, `make test` runs every test.
NPROC := $(shell nproc 2>/dev/null || echo 2)
# CI builds with warnings as errors.
CMAKE_FLAGS := $(if $(CI),-DBLASTGRID_WERROR=ON,)
ARGS ?=

.PHONY: all deps build run test bench asan fuzz format check-layers clean

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake --preset default $(CMAKE_FLAGS)
	cmake --build --preset default

run: build
	./build/default/blastgrid $(ARGS)

test: build
	bash scripts/check-layers.sh
	ctest --preset default -j $(NPROC)

bench: build
	./build/default/bench/blastgrid_bench

asan: deps
	cmake --preset asan $(CMAKE_FLAGS)
	cmake --build --preset asan
	bash scripts/asan-test.sh $(NPROC)

fuzz: deps
	bash fuzz/run.sh 60

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

check-layers:
	bash scripts/check-layers.sh

clean:
	rm -rf build
