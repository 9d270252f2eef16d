# Cadenzo: `make run` builds and starts the program; `make test` builds with sanitizers and runs
# the test suite with its services (an X display and a sound server); `make screenshots` writes
# pictures of every control and dialog into build/test/screenshots/scale1 and scale2 (GDK_SCALE=2);
# `make guide-pictures` copies the user guide's pictures from them into help/pictures; `make deb`
# builds the Debian package build/deb/cadenzo_VERSION_ARCH.deb.
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/test
TSAN_DIR := build/tsan
DEB_DIR := build/deb

.PHONY: run build test deps install bench clean screenshots guide-pictures deb

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DCADENZO_TESTS=OFF >/dev/null
	cmake --build $(RELEASE_DIR) -j $(JOBS)

run: build
	$(RELEASE_DIR)/app/cadenzo

test: deps
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DCADENZO_SANITIZE=ON >/dev/null
	cmake --build $(TEST_DIR) -j $(JOBS)
	JOBS=$(JOBS) scripts/run-tsan-tests.sh --build $(TSAN_DIR)
	# A test that fails is run once more: programs started by the GUI tests have now and then failed
	# to reach the test display on a heavily loaded machine. A fault fails both runs.
	scripts/with-test-services.sh ctest --test-dir $(TEST_DIR) --output-on-failure -j $(JOBS) --repeat until-pass:2

screenshots: deps
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DCADENZO_SANITIZE=ON >/dev/null
	cmake --build $(TEST_DIR) -j $(JOBS) --target cadenzo_screenshots
	CADENZO_TEST_SCREEN=2560x2048x24 scripts/with-test-services.sh \
	  ctest --test-dir $(TEST_DIR) -R '^screenshots_scale' --output-on-failure

# The user guide's pictures, made by the screenshot program and copied into help/pictures.
guide-pictures: deps
	JOBS=$(JOBS) scripts/guide-pictures.sh

bench: deps
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DCADENZO_TESTS=OFF -DCADENZO_BENCH=ON >/dev/null
	cmake --build build/bench -j $(JOBS)
	scripts/run-benchmarks.sh build/bench

# A release build for /usr with Debian's hardening flags, packed by CPack with the library
# dependencies computed by dpkg-shlibdeps.
deb: export DEB_BUILD_MAINT_OPTIONS = hardening=+all
deb: deps
	CFLAGS="$$(dpkg-buildflags --get CFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  CXXFLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  LDFLAGS="$$(dpkg-buildflags --get LDFLAGS)" cmake -S . -B $(DEB_DIR) -DCMAKE_BUILD_TYPE=Release -DCADENZO_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
	cmake --build $(DEB_DIR) -j $(JOBS)
	cd $(DEB_DIR) && cpack -G DEB
	lintian $(DEB_DIR)/cadenzo_*.deb

install: build
	cmake --install $(RELEASE_DIR)

clean:
	rm -rf build
