#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless through CTest (the layer check
# among them). With --sanitize, or when CI is set, the suite runs a second time in its own build
# under AddressSanitizer and UndefinedBehaviorSanitizer (any finding fails it). When CI is set,
# any compiler warning in our own code fails both builds.
set -euo pipefail
cd "$(dirname "$0")"

sanitize=false
strict=()
if [ -n "${CI:-}" ]; then
  sanitize=true
  strict=(-DVEDE_WERROR=ON)
fi
for arg in "$@"; do
  case "$arg" in
    --sanitize) sanitize=true ;;
    *) echo "usage: $0 [--sanitize]" >&2; exit 2 ;;
  esac
done

./scripts/install-deps.sh

# build_and_test <folder> <what> [cmake options...]: configures once (in CI, sets the warning
# switch every time), builds showing its progress, runs the suite.
build_and_test() {
  local dir=$1 what=$2
  shift 2
  if [ ! -f "$dir/build.ninja" ]; then
    echo "test.sh: configuring $what in $dir"
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -Wno-dev "${strict[@]}" "$@" \
      >/dev/null
  elif [ ${#strict[@]} -gt 0 ]; then
    echo "test.sh: configuring $what in $dir (warnings are errors)"
    cmake -S . -B "$dir" -Wno-dev "${strict[@]}" >/dev/null
  fi
  ./scripts/build-progress.sh test.sh "$dir" -- -j"$(nproc)" || return 1
  echo "test.sh: running the suite of $what ($dir)"
  (cd "$dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 300)
}

build_and_test build "the plain build"

if $sanitize; then
  flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
  # The toolkit's own caches live until exit and would be reported as leaks; the web engine's
  # prebuilt library frees some objects with a size other than the one it allocated.
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:new_delete_type_mismatch=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  build_and_test build-asan "the sanitizer build" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
    -DCMAKE_SHARED_LINKER_FLAGS="$flags"
fi
