# `make demo` and `make test`: what ./demo.sh and ./test.sh run once the packages are in.
# CTEST_ARGS go to ctest in `make test`. build/ and build-asan/ are on Qt 5, build-qt6/ and
# the package on Qt 6.
BUILD      ?= build
ASAN_BUILD ?= build-asan
QT6_BUILD  ?= build-qt6
DEB_BUILD  ?= build-deb
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
TSAN_BUILD ?= build-tsan
# WERROR=ON makes the compiler's warnings errors in every build here but the package's, as
# CI builds (.ci/run sets it); off, they are only shown. Takes effect when a folder is
# configured.
WERROR     ?= OFF
# A ctest regex that narrows `make test-tsan` to some suites.
TSAN_TESTS ?= .
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps deps-checks demo test test-sanitize test-qt6 test-tsan deb check-package \
        check-deb-install check-format check-layers check-translations update-translations bench fuzz \
        clean

all: $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@scripts/install-deps.sh

deps-checks:
	@scripts/install-deps.sh checks

$(BUILD)/Makefile: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMD_QT_MAJOR=5 \
	    -DMD_WERROR=$(WERROR)

$(ASAN_BUILD)/Makefile: | deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DMD_SANITIZE=ON -DMD_QT_MAJOR=5 \
	    -DMD_WERROR=$(WERROR)

demo: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS) --target meterdeck-demo meterdeck
	@scripts/run-demo.sh $(BUILD)

test: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

# Benchmarks print their figures next to their floors; not part of the tests.
bench: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS) --target bench_paths bench_value_burst
	$(BUILD)/bench/bench_paths
	cmake --build $(BUILD) --target bench_idle_run
	cmake --build $(BUILD) --target bench_ctlbus_run

test-sanitize: deps $(ASAN_BUILD)/Makefile
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
	    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	    ctest --output-on-failure -j $(JOBS)

# The whole suite against Qt 6.
test-qt6:
	@scripts/install-deps.sh qt6
	cmake -S . -B $(QT6_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMD_QT_MAJOR=6 \
	    -DMD_WERROR=$(WERROR)
	cmake --build $(QT6_BUILD) -j $(JOBS)
	cd $(QT6_BUILD) && ctest --output-on-failure -j $(JOBS)

# The Debian package, on Qt 6, in build-deb/; `make check-package` checks its install tree
# and the package.
deb:
	@scripts/install-deps.sh package
	cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DMD_QT_MAJOR=6 \
	    -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
	cmake --build $(DEB_BUILD) -j $(JOBS) --target meterdeck meterdeckctl
	cd $(DEB_BUILD) && cpack -G DEB

check-package: deb
	scripts/check-package.sh $(DEB_BUILD)

# As root: apt installs the package into a fresh Debian 12 made with debootstrap.
check-deb-install: deb
	scripts/check-deb-install.sh $(DEB_BUILD)/meterdeck_*.deb


# The suites under ThreadSanitizer (clang); tsan/'s shim makes Qt's locks visible to it and
# any report fails the suite it comes from.
$(TSAN_BUILD)/Makefile: | deps deps-checks
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	    -DCMAKE_CXX_COMPILER=clang++ -DMD_TSAN=ON -DMD_QT_MAJOR=5 -DMD_WERROR=$(WERROR)

test-tsan: deps deps-checks $(TSAN_BUILD)/Makefile
	cmake --build $(TSAN_BUILD) -j $(JOBS)
	cd $(TSAN_BUILD) && ctest --output-on-failure -j $(JOBS) -R '$(TSAN_TESTS)'

# Every fuzz target of fuzz/ at once for FUZZ_SECONDS each (clang, ASan, UBSan); a finding
# fails it and leaves its reproducer in $(FUZZ_BUILD)/fuzz/runs/<target>/.
$(FUZZ_BUILD)/Makefile: | deps deps-checks
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	    -DCMAKE_CXX_COMPILER=clang++ -DMD_FUZZ=ON -DBUILD_TESTING=OFF -DMD_QT_MAJOR=5 \
	    -DMD_WERROR=$(WERROR)

fuzz: deps deps-checks $(FUZZ_BUILD)/Makefile
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz-targets
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The fast checks CI runs first: every tracked source laid out as .clang-format says, and
# every #include within the layers (scripts/check-layers.sh holds their order).
check-format: deps-checks
	scripts/check-format.sh

check-layers:
	scripts/check-layers.sh

# Every text of the window translated in every translations/*.ts (lupdate, on copies);
# update-translations brings the .ts files up to date for a translator.
check-translations: deps
	scripts/check-translations.sh

update-translations: deps
	scripts/update-translations.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(QT6_BUILD) $(DEB_BUILD) $(FUZZ_BUILD) $(TSAN_BUILD)
