# The two commands of the README: `make run` and `make test`. Each does the whole set-up first.
JOBS ?= $(shell nproc)
ARGS ?=
# New build folders use Ninja; one made earlier keeps the generator it was made with.
generator = $(if $(wildcard $(1)/CMakeCache.txt),,-G Ninja)

.PHONY: deps run release debug test tsan drill kill-point-drill quit-drill bench fuzz art format clean

deps:
	@./scripts/setup-deps.sh

release: deps
	cmake -S . -B build/release $(call generator,build/release) -DCMAKE_BUILD_TYPE=Release -DDV_BUILD_TESTS=OFF
	cmake --build build/release -j $(JOBS) --target dorvella

run: release
	./build/release/program/dorvella $(ARGS)

# Line tables only (-g1): sanitizer reports keep their files and lines, while a test file compiles
# about a sixth faster than with full debug information and the test programs link smaller.
debug: deps
	cmake -S . -B build/asan $(call generator,build/asan) -DCMAKE_BUILD_TYPE=Debug -DDV_SANITIZE=address -DDV_CLANG_CHECK=ON \
	    -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1
	cmake --build build/asan -j $(JOBS)

test: debug
	cd build/asan && ctest --output-on-failure -j $(JOBS)

# The concurrency tests under ThreadSanitizer: their programs alone are built.
tsan: deps
	cmake -S . -B build/tsan $(call generator,build/tsan) -DCMAKE_BUILD_TYPE=Debug -DDV_SANITIZE=thread
	cmake --build build/tsan -j $(JOBS) --target concurrency_tests
	cd build/tsan && ctest --output-on-failure -j $(JOBS) -L concurrency

# The crash drill at length: DRILL_KILLS kills of a worker saving into an account of
# DRILL_DOCUMENTS documents (a release build), with documents of many full-size scans
# (DRILL_SCAN_SIDE pixels on the longer side), PIN changes (some stopped half way), backups and
# restores; then DRILL_SMALL_KILLS kills in an account of DRILL_SMALL_DOCUMENTS documents, small
# enough that PIN changes and restores also finish between kills (over 200 documents a PIN change
# outlasts every kill window); then DRILL_TEMPLATE_KILLS kills of a worker installing templates
# from a slow loopback host. Prints the counts, fails on any fault.
DRILL_KILLS ?= 2000
DRILL_DOCUMENTS ?= 200
DRILL_SMALL_KILLS ?= 300
DRILL_SMALL_DOCUMENTS ?= 20
DRILL_SCAN_SIDE ?= 3264
DRILL_TEMPLATE_KILLS ?= 200
DRILL_SEED ?= 1
drill: deps
	cmake -S . -B build/release $(call generator,build/release) -DCMAKE_BUILD_TYPE=Release -DDV_BUILD_TESTS=OFF
	cmake --build build/release -j $(JOBS) --target dorvella-drill
	./build/release/tools/drill/dorvella-drill --kills $(DRILL_KILLS) --documents $(DRILL_DOCUMENTS) \
	    --scan-side $(DRILL_SCAN_SIDE) --seed $(DRILL_SEED)
	./build/release/tools/drill/dorvella-drill --kills $(DRILL_SMALL_KILLS) --documents $(DRILL_SMALL_DOCUMENTS) \
	    --scan-side $(DRILL_SCAN_SIDE) --seed $(DRILL_SEED)
	cmake --build build/release -j $(JOBS) --target template_packages
	./build/release/tools/drill/dorvella-drill --templates --template-folder build/release/template-host \
	    --kills $(DRILL_TEMPLATE_KILLS) --seed $(DRILL_SEED)

# The crash drill at exact instants (a release build): each kind of durable work in KILL_POINT_KINDS
# killed before and after each file-system-changing call it makes, at most KILL_POINTS of them a
# kind (a spread when it makes more), on a clean account and on the leftovers of the same work cut
# half way; the kinds run JOBS at a time, each in a process of its own. KILL_POINT_FLAGS=--no-exchange
# runs it as on a file system whose renames cannot swap two entries. Prints the counts of each kind,
# fails on any fault.
KILL_POINTS ?= 400
KILL_POINT_KINDS ?= icloud icloud-again dropbox dropbox-again restore-icloud restore-dropbox pin scans
KILL_POINT_FLAGS ?=
kill-point-drill: deps
	cmake -S . -B build/release $(call generator,build/release) -DCMAKE_BUILD_TYPE=Release -DDV_BUILD_TESTS=OFF
	cmake --build build/release -j $(JOBS) --target dorvella-drill
	printf '%s\n' $(KILL_POINT_KINDS) | xargs -P $(JOBS) -I{} ./build/release/tools/drill/dorvella-drill \
	    --kill-points --kinds {} --points $(KILL_POINTS) --seed $(DRILL_SEED) $(KILL_POINT_FLAGS)

# The quit drill at length (a release build, in a virtual display): QUIT_ROUNDS starts of the
# program on an older release's documents, QUIT_WORK_ROUNDS template downloads from a slow
# loopback host (or network alerts) and QUIT_WALK_ROUNDS saves, PIN changes, backups and restores
# reached through the screens (each kind in turn), each ended by SIGTERM, SIGINT, a window close or
# SIGKILL at a random instant; the data are checked after each.
QUIT_ROUNDS ?= 100
QUIT_WORK_ROUNDS ?= 60
QUIT_WALK_ROUNDS ?= 120
quit-drill: deps
	cmake -S . -B build/release $(call generator,build/release) -DCMAKE_BUILD_TYPE=Release -DDV_BUILD_TESTS=OFF
	cmake --build build/release -j $(JOBS) --target dorvella dorvella-legacy-fixture dorvella-drill \
	    dorvella-sample-documents template_packages
	./scripts/quit-drill.sh build/release/program/dorvella build/release/tools/legacy_fixture/dorvella-legacy-fixture \
	    build/release/tools/drill/dorvella-drill build/release/tools/sample_documents/dorvella-sample-documents \
	    build/release/template-host $(QUIT_ROUNDS) $(QUIT_WORK_ROUNDS) $(QUIT_WALK_ROUNDS) $(DRILL_SEED)

# Every libFuzzer target under ASan and UBSan (clang), FUZZ_SECONDS each, FUZZ_JOBS at a time.
FUZZ_SECONDS ?= 600
FUZZ_JOBS ?= 2
FUZZ_TARGETS ?=
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build/fuzz $(call generator,build/fuzz) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
	    -DDV_FUZZ=ON -DDV_BUILD_TESTS=OFF
	cmake --build build/fuzz -j $(JOBS) --target dv_fuzzers
	./scripts/run-fuzz.sh build/fuzz $(FUZZ_SECONDS) $(FUZZ_JOBS) $(FUZZ_TARGETS)

bench: deps
	cmake -S . -B build/bench $(call generator,build/bench) -DCMAKE_BUILD_TYPE=Release -DDV_BUILD_BENCH=ON -DDV_BUILD_TESTS=OFF
	cmake --build build/bench -j $(JOBS)
	@out=$$(build/bench/bench/reports_an_error 2>&1); status=$$?; \
	if [ $$status -ne 1 ] || ! printf '%s\n' "$$out" | grep -q 'BM_ReportsAnError: reported on purpose'; then \
	    echo "a benchmark that reports an error does not fail its program (status $$status)"; exit 1; fi
	@failed=; for b in build/bench/bench/bench_*; do echo "== $$b"; $$b || failed="$$failed $${b##*/}"; done; \
	if [ -n "$$failed" ]; then echo "benchmark programs that failed:$$failed"; exit 1; fi

# Redraws the named images into resources/images (committed) and the contact sheet for review.
art: deps
	cmake -S . -B build/asan $(call generator,build/asan) -DCMAKE_BUILD_TYPE=Debug -DDV_SANITIZE=address
	cmake --build build/asan -j $(JOBS) --target dorvella-art
	./build/asan/tools/art/dorvella-art --contact-sheet build/art/contact-sheet.png

format:
	find platform foundation model templates app viewing editing legacy program tools tests bench \
	    -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
