# The two commands of the README: `make demo` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc)
BUILD := build
ASAN_BUILD := build-asan
FUZZ_BUILD := build-fuzz
# How long `make fuzz` runs each fuzzer on new inputs.
SECONDS ?= 60

.PHONY: deps build build-asan build-fuzz test fuzz demo clean

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	@cmake --build $(BUILD) -j$(JOBS)

build-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON > /dev/null
	@cmake --build $(ASAN_BUILD) -j$(JOBS)

# The whole project with clang, and the fuzzers.
build-fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DFUZZ=ON > /dev/null
	@cmake --build $(FUZZ_BUILD) -j$(JOBS)

test: build build-asan build-fuzz
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j$(JOBS)
	fuzz/run $(FUZZ_BUILD) 20

# Each fuzzer over its seeds, then on new inputs for SECONDS seconds: make fuzz SECONDS=600
fuzz: build-fuzz
	fuzz/run $(FUZZ_BUILD) $(SECONDS)

# The demonstration's headless tour under valgrind: no error, nothing definitely lost.
.PHONY: memcheck
memcheck: build
	cd $(BUILD)/tests && valgrind --tool=memcheck --leak-check=full \
	  --errors-for-leak-kinds=definite --error-exitcode=1 ./demo_tests

# The real program under a virtual X server, clicked at random: make soak MINUTES=10
MINUTES ?= 2
.PHONY: soak
soak: build
	scripts/soak $(MINUTES) $(BUILD)

demo: build
	@scripts/run-demo $(BUILD)

# The benchmarks, then the desktop program's costs under a virtual X server: one table.
.PHONY: bench
bench: build
	@$(BUILD)/bench/bench_controls
	@bench/desktop-costs --rows $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
