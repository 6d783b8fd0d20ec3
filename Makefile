# The two commands of the README: `make demo` and `make test`. Both install what is missing first.
# `make help` lists every target.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
BUILD := build
ASAN_BUILD := build-asan
FUZZ_BUILD := build-fuzz
# How long `make fuzz` runs each fuzzer on new inputs.
SECONDS ?= 60
# How long `make soak` clicks at random.
MINUTES ?= 2
# Where `make install` puts the package.
PREFIX ?= /usr/local
# The project's own builds: tests, benchmarks and warnings as errors.
CONFIGURE := -DBUILD_TESTING=ON -DBITMAPCONTROLS_BENCHMARKS=ON -DBITMAPCONTROLS_WERROR=ON
# The nested makes of the builds say nothing of the folders they enter, nor of the targets they
# found up to date: one line per build step.
MAKEFLAGS += --no-print-directory
BUILD_LINES := sed -u -e '/^Consolidate compiler generated/d' -e '/^Scanning dependencies/d' \
  -e '/Built target /d'
SUMMARY := $(BUILD)/test-summary.txt

.PHONY: help deps build build-asan build-fuzz test fuzz demo design bench memcheck soak install clean

help: ## this list
	@sed -n 's/^\([a-z-]*\):.*## \(.*\)/\1\t\2/p' $(firstword $(MAKEFILE_LIST)) | \
	  awk -F'\t' '{ printf "make %-11s %s\n", $$1, $$2 }'

deps: ## install the Debian packages that are missing
	@scripts/install-deps

# The normal build is the optimised one that users and the README's package instructions get, so
# `make test` fails where their build would.
build: deps ## the normal build, into build/
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CONFIGURE) > /dev/null
	@set -o pipefail; cmake --build $(BUILD) -j$(JOBS) | $(BUILD_LINES)

build-asan: deps ## the build with AddressSanitizer and UndefinedBehaviorSanitizer, into build-asan/
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON $(CONFIGURE) > /dev/null
	@set -o pipefail; cmake --build $(ASAN_BUILD) -j$(JOBS) | $(BUILD_LINES)

build-fuzz: deps ## the whole project with clang, and the fuzzers, into build-fuzz/
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DFUZZ=ON $(CONFIGURE) > /dev/null
	@set -o pipefail; cmake --build $(FUZZ_BUILD) -j$(JOBS) | $(BUILD_LINES)

# Every run goes on after a failed one; the summary of all comes last.
test: build build-asan build-fuzz ## every test: normal build, sanitizer build, fuzzers over their seeds
	@rm -f $(SUMMARY); status=0; \
	TEST_SUMMARY=$(SUMMARY) scripts/run-tests "normal build" $(BUILD) $(JOBS) || status=1; \
	TEST_SUMMARY=$(SUMMARY) ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  scripts/run-tests "sanitizer build" $(ASAN_BUILD) $(JOBS) || status=1; \
	TEST_SUMMARY=$(SUMMARY) fuzz/run $(FUZZ_BUILD) 20 || status=1; \
	echo; cat $(SUMMARY); \
	awk '{ p += $$(NF-3); f += $$(NF-1) } END { printf "all: %d passed, %d failed\n", p, f }' \
	  <(sed 's/ (.*)$$//' $(SUMMARY)); \
	exit $$status

fuzz: build-fuzz ## each fuzzer over its seeds, then on new inputs: make fuzz SECONDS=600
	@fuzz/run $(FUZZ_BUILD) $(SECONDS)

demo: build ## build and start the demonstration (toured under Xvfb when there is no display)
	@scripts/run-demo $(BUILD)

# The designer works on a copy beside the sounds the form names, kept from one run to the next.
DESIGN := $(BUILD)/design
design: build ## the demonstration's form in the designer, bcdesign (its copy in build/design/)
	@mkdir -p $(DESIGN) && cp $(BUILD)/assets/*.wav $(DESIGN)/
	@[ -e $(DESIGN)/Unit1.form ] || cp $(BUILD)/demo/Unit1.form $(DESIGN)/
	@$(BUILD)/designer/bcdesign $(DESIGN)/Unit1.form

bench: build ## the benchmarks, then the desktop program's costs under Xvfb: one table
	@$(BUILD)/bench/bench_controls
	@bench/desktop-costs --rows $(BUILD)

memcheck: build ## the demonstration's headless tour under valgrind: no error, nothing lost
	@cd $(BUILD)/tests && valgrind --tool=memcheck --leak-check=full \
	  --errors-for-leak-kinds=definite --error-exitcode=1 ./demo_tests

soak: build ## the real program under Xvfb, clicked at random: make soak MINUTES=10
	@scripts/soak $(MINUTES) $(BUILD)

install: build ## install the package: make install PREFIX=/opt/bitmapcontrols
	@cmake --install $(BUILD) --prefix $(PREFIX) > /dev/null
	@echo "installed into $(PREFIX): include/BitmapControls, lib, lib/cmake/BitmapControls, share/BitmapControls"

clean: ## remove the build folders
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
