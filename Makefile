# The README's commands. Each installs what is missing first.
BUILD          ?= build
BENCH_BUILD    ?= build-bench
CORE_BUILD     ?= build-core
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD     ?= build-fuzz
FUZZ_SECONDS   ?= 20
JOBS           ?= $(shell nproc)
# The test programs `make sanitize` builds and runs; empty: all of them.
SANITIZE_PROGRAMS ?=
# The suites of the core that CI runs under the sanitizers.
CORE_SUITES = document_tests file_fault_tests codepage_tests language_tests charinfo_tests find_engine_tests view_layout_tests \
              editing_tests editing_decoding_tests \
              inspector_tests

.PHONY: deps configure build run package test test-core sanitize sanitize-core fuzz bench bench-start format format-check clean

deps:
	bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only the editor and what it loads (the help pages beside it), not the tests.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target norvia
	./$(BUILD)/src/app/norvia $(ARGS)

# The Debian package of what the install rules install, in $(BUILD)/norvia_<version>_<arch>.deb,
# without building the tests.
package: configure
	cmake --build $(BUILD) -j $(JOBS) --target norvia_package_contents
	rm -f $(BUILD)/norvia_*.deb
	cd $(BUILD) && cpack -G DEB

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	bash scripts/format.sh --check

# The core and norvia-tool alone, without Qt.
test-core: deps
	cmake -S . -B $(CORE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORVIA_BUILD_GUI=OFF
	cmake --build $(CORE_BUILD) -j $(JOBS)
	cd $(CORE_BUILD) && ctest --output-on-failure -j $(JOBS)

# The test suite under AddressSanitizer and UndefinedBehaviorSanitizer, offscreen.
sanitize: deps
	SANITIZE_BUILD=$(SANITIZE_BUILD) JOBS=$(JOBS) bash scripts/run-sanitized.sh $(SANITIZE_PROGRAMS)

sanitize-core:
	$(MAKE) sanitize SANITIZE_PROGRAMS="$(CORE_SUITES)"

# Each fuzz target for FUZZ_SECONDS from its seed corpus (clang's libFuzzer).
fuzz: deps
	FUZZ_BUILD=$(FUZZ_BUILD) JOBS=$(JOBS) bash scripts/run-fuzz.sh $(FUZZ_SECONDS)

# The sources as .clang-format writes them: format rewrites them, format-check lists the files
# that differ and shows what would change in the first few.
format: deps
	bash scripts/format.sh

format-check: deps
	bash scripts/format.sh --check

bench: deps
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DNORVIA_BUILD_BENCH=ON -DNORVIA_BUILD_TESTS=OFF
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	bash scripts/run-bench.sh $(BENCH_BUILD)

# The editor started on each benchmark file until its window is painted and idle, under Xvfb
# (bench/open_to_idle.py; BENCH_START_ARGS, e.g. --cpus 0,1 --peers).
bench-start: configure
	cmake --build $(BUILD) -j $(JOBS) --target norvia
	python3 bench/open_to_idle.py --norvia $(BUILD)/src/app/norvia $(BENCH_START_ARGS)

clean:
	rm -rf $(BUILD) $(BENCH_BUILD) $(CORE_BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
