BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
SAMPLE ?= examples/catalog.xml
SANITIZE_DIR ?= build-sanitizers
FUZZ_SECONDS ?= 60
BENCH_ARGS ?=

.PHONY: all deps configure build run test test-sanitizers fuzz bench package check-package clean

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "No display found. Start Quillet under a virtual X server instead:"; \
	  echo "  xvfb-run -a -s '-screen 0 1280x800x24' $(BUILD_DIR)/src/app/quillet $(SAMPLE)"; \
	  exit 1; \
	fi
	$(BUILD_DIR)/src/app/quillet $(SAMPLE)

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 --timeout 300

# The whole test suite again, built with AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer; any report fails the test that made it.
$(SANITIZE_DIR)/build.ninja:
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLET_SANITIZE=ON

test-sanitizers: deps $(SANITIZE_DIR)/build.ninja
	cmake --build $(SANITIZE_DIR)
	cd $(SANITIZE_DIR) && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j2 --timeout 900

# Each fuzz target for FUZZ_SECONDS seconds (see scripts/fuzz.sh).
fuzz: deps
	bash scripts/fuzz.sh $(FUZZ_SECONDS)

# Every benchmark program, each given BENCH_ARGS (e.g. a short
# --benchmark_min_time=0.01); fails when any of them fails.
bench: build
	@status=0; for b in $(BUILD_DIR)/bench/bench_*; do \
	  [ -f "$$b" ] && [ -x "$$b" ] || continue; \
	  echo "== $$b"; $$b $(BENCH_ARGS) || { echo "$$b failed"; status=1; }; \
	done; exit $$status

# A Debian package of the program, build/quillet_<version>_amd64.deb.
package: build
	cd $(BUILD_DIR) && cpack -G DEB

# The package's contents and metadata checked; as root, also installed and
# removed again (see scripts/check-package.sh).
check-package: package
	bash scripts/check-package.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) build-fuzz
