# `make demo` and `make test`: what ./demo.sh and ./test.sh run once the packages are in.
# CTEST_ARGS go to ctest in `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps demo test test-sanitize bench clean

all: $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@scripts/install-deps.sh

$(BUILD)/Makefile: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN_BUILD)/Makefile: | deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DMD_SANITIZE=ON

demo: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS) --target meterdeck-demo meterdeck
	@scripts/run-demo.sh $(BUILD)

test: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

# Benchmarks print their figures next to their floors; not part of the tests.
bench: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS) --target bench_value_burst
	$(BUILD)/bench/bench_value_burst

test-sanitize: deps $(ASAN_BUILD)/Makefile
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
	    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	    ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
