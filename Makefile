BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
SAMPLE ?= examples/catalog.xml

.PHONY: all deps configure build run test bench clean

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

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD_DIR)
