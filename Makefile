# `make demo` and `make test`: what ./demo.sh and ./test.sh run once the packages are in.
# CTEST_ARGS go to ctest in `make test`. build/ and build-asan/ are on Qt 5, build-qt6/ and
# the package on Qt 6.
BUILD      ?= build
ASAN_BUILD ?= build-asan
QT6_BUILD  ?= build-qt6
DEB_BUILD  ?= build-deb
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps demo test test-sanitize test-qt6 deb check-package check-deb-install bench clean

all: $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@scripts/install-deps.sh

$(BUILD)/Makefile: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMD_QT_MAJOR=5

$(ASAN_BUILD)/Makefile: | deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DMD_SANITIZE=ON -DMD_QT_MAJOR=5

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

# The whole suite against Qt 6.
test-qt6:
	@scripts/install-deps.sh qt6
	cmake -S . -B $(QT6_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMD_QT_MAJOR=6
	cmake --build $(QT6_BUILD) -j $(JOBS)
	cd $(QT6_BUILD) && ctest --output-on-failure -j $(JOBS)

# The Debian package, on Qt 6, in build-deb/; `make check-package` checks its install tree
# and the package.
deb:
	@scripts/install-deps.sh package
	cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DMD_QT_MAJOR=6 \
	    -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
	cmake --build $(DEB_BUILD) -j $(JOBS) --target meterdeck
	cd $(DEB_BUILD) && cpack -G DEB

check-package: deb
	scripts/check-package.sh $(DEB_BUILD)

# As root: apt installs the package into a fresh Debian 12 made with debootstrap.
check-deb-install: deb
	scripts/check-deb-install.sh $(DEB_BUILD)/meterdeck_*.deb

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(QT6_BUILD) $(DEB_BUILD)
