# The two everyday commands. Both install the missing Debian packages first.
#   make run    build and start Dalvorin
#   make test   build and run the test suite
#   make test-asan  the test suite again, built with AddressSanitizer and UBSan
#   make bench  build optimised and run the benchmarks
#   make package  build the Debian package build/package/dalvorin_<version>_<arch>.deb
#   make test-windows  the core's tests and the Windows program's, cross-built with MinGW-w64, run under Wine
#   make windows  the Windows program build/windows/dalvorin.exe (optimised), its zip build/windows/dalvorin-<version>-windows.zip
#                 and its installer build/windows/dalvorin-<version>.msi, installed, started and uninstalled under Wine
.PHONY: run test test-asan test-windows windows bench bootstrap bootstrap-windows build clean fuzz package

bootstrap:
	@scripts/bootstrap.sh

build: bootstrap
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev

run: build
	@scripts/run.sh build/dev/app/dalvorin

test: build
	@cd build/dev && ctest --output-on-failure

test-asan: bootstrap
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan
	@ctest --preset asan

bootstrap-windows:
	@scripts/bootstrap-windows.sh

test-windows: bootstrap-windows
	@cmake --preset windows >/dev/null
	@cmake --build --preset windows
	@ctest --preset windows

windows: bootstrap-windows
	@cmake --preset windows-release >/dev/null
	@cmake --build --preset windows-release
	@scripts/package-windows.sh
	@cmake --preset windows >/dev/null
	@cmake --build --preset windows --target win32_installed
	@scripts/test-installer.sh

bench: bootstrap
	@cmake --preset release >/dev/null
	@cmake --build --preset release
	@build/release/bench/bench_calendar --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	@build/release/bench/bench_refresh --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	@build/release/bench/bench_marksedit --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

package: bootstrap
	@scripts/package.sh

clean:
	rm -rf build

# Fuzzes the marks-file reader and the marking of a day for ten minutes (scripts/fuzz.sh; clang and libFuzzer).
fuzz:
	@scripts/fuzz.sh 600
