#!/usr/bin/env bash
# A host's view of the library: installs the build into a scratch prefix, checks what the library
# exports, builds the README's example with pkg-config and with find_package(Tarnic), runs both,
# and compiles every public header as a host would (-Wall -Wextra -Wshadow, DEBUG defined).
# Usage: host-check.sh <source dir> <build dir> <libdir> <c++ compiler> [extra compile flags...]
set -euo pipefail
source_dir=$1 build_dir=$2 libdir=$3 cxx=$4
shift 4
extra=("$@")
work=$build_dir/host-check
prefix=$work/prefix
rm -rf "$work"
mkdir -p "$work"
fail() { echo "host-check: $*" >&2; exit 1; }

cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log"
library=$prefix/$libdir/libtarnic.so
[[ -L $library ]] || fail "no libtarnic.so link in $prefix/$libdir"
readelf -d "$library" | grep -q 'SONAME.*libtarnic\.so\.[0-9]' || fail "libtarnic.so has no versioned SONAME"

# Only the interface is exported: no AGG, no XML parser, no platform-layer internals, no
# instances of the C++ library's templates of their own. Clang's function-type check (in the
# sanitized builds) gives each function a type record (typeinfo of a function type, _ZTIF...,
# and its name, _ZTSF...), exported as the function is; the check compares them by name across
# modules, and they name nothing a host includes, so they are left out here.
nm -D --defined-only "$library" >"$work/exports-mangled.txt"
grep -v -E ' _ZT[IS](Do)?F' "$work/exports-mangled.txt" | c++filt >"$work/exports.txt"
if [[ ${#extra[@]} -gt 0 ]] && "$cxx" --version | grep -q clang; then
  grep -q -E ' _ZT[IS](Do)?F' "$work/exports-mangled.txt" ||
    fail "the sanitized library was built without clang's function-type check (-fsanitize=function)"
fi
grep -E 'agg::|rapidxml::|WinGdi::|WinState::|Win32Internal::|WinBackend| [A-Za-z] ([^(<]* )?std::' \
  "$work/exports.txt" >"$work/leaked.txt" || true
if [[ -s $work/leaked.txt ]]; then
  head -20 "$work/leaked.txt" >&2
  fail "internal symbols exported ($(wc -l <"$work/leaked.txt") lines, see $work/leaked.txt)"
fi
grep -q ' TNC::GSurface::FillRect' "$work/exports.txt" || fail "TNC classes are not exported"
grep -q ' CreateWindowExA(' "$work/exports.txt" || fail "the Win32 functions are not exported"
# What is exported is what the installed headers declare: nothing a host cannot name.
python3 "$source_dir/tests/host/exports-declared.py" "$work/exports.txt" "$prefix/include/tarnic" \
  || fail "exported names that no installed header declares (internals go into cmake/tarnic.map)"

# The README's example, as printed there.
awk '/^## Using Tarnic from a program/ {section = 1} section && /^```cpp/ {code = 1; next}
     code && /^```/ {exit} code {print}' "$source_dir/README.md" >"$work/example.cpp"
[[ -s $work/example.cpp ]] || fail "no example in README.md"

export PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig
# fontconfig's own small leak (see tests/support/LeakSuppressions.cpp), for sanitized builds.
echo "leak:libfontconfig.so" >"$work/lsan.supp"
export LSAN_OPTIONS=suppressions=$work/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}
warnings=(-std=c++17 -Wall -Wextra -Wshadow -Werror)
# shellcheck disable=SC2046
"$cxx" "${warnings[@]}" "${extra[@]}" "$work/example.cpp" -o "$work/example" $(pkg-config --cflags --libs tarnic)
(cd "$work" && LD_LIBRARY_PATH=$prefix/$libdir ./example) || fail "the example failed"
[[ $(stat -c %s "$work/hello.png") -gt 1000 ]] || fail "the example wrote no picture"

# The README's window from a layout file: built the same way, run headless, it clicks its own
# button and its loop ends.
awk '/^## Using Tarnic from a program/ {section = 1} section && /^```xml/ {code = 1; next}
     code && /^```/ {exit} code {print}' "$source_dir/README.md" >"$work/hello.xml"
awk '/^## Using Tarnic from a program/ {section = 1} section && /^```cpp/ {n++; if (n == 2) {code = 1; next}}
     code && /^```/ {exit} code {print}' "$source_dir/README.md" >"$work/window.cpp"
[[ -s $work/hello.xml && -s $work/window.cpp ]] || fail "no window example in README.md"
# shellcheck disable=SC2046
"$cxx" "${warnings[@]}" "${extra[@]}" "$work/window.cpp" -o "$work/window" $(pkg-config --cflags --libs tarnic)
(cd "$work" && env -u DISPLAY LD_LIBRARY_PATH=$prefix/$libdir timeout 60 ./window) >"$work/window.log" 2>&1 ||
  { cat "$work/window.log" >&2; fail "the window example failed"; }
grep -qx closed "$work/window.log" || fail "the window example's loop did not end"

# Every public header in a host that defines DEBUG and names TNC and the region constants
# together; every inline function is emitted, so each must link against the library alone.
cat >"$work/headers.cpp" <<'CODE'
#define DEBUG 1
#include "tarnic.h"
#include "testing/TarnicTesting.h"
using namespace TNC;
int RegionOf(HDC dc, RECT* box) { return GetClipBox(dc, box) == ERROR ? NULLREGION : SIMPLEREGION; }
LogLevel Quiet() { return LogLevel::ERROR; }
CODE
# Only g++ can keep every inline function; the library is linked here, not compiled, so it may
# come from another compiler (the sanitized builds use clang), and the host needs no sanitizer.
# shellcheck disable=SC2046
g++ "${warnings[@]}" -fkeep-inline-functions -shared -fPIC "$work/headers.cpp" \
  -o "$work/libheaders.so" -Wl,--no-undefined $(pkg-config --cflags --libs tarnic)

# Each installed header compiles alone, so a host may include just the one it needs.
(cd "$prefix/include/tarnic" && find . -name '*.h' | sed 's|^\./||' | sort) >"$work/headers.txt"
[[ $(wc -l <"$work/headers.txt") -gt 100 ]] || fail "too few headers installed"
grep -qx 'testing/TarnicTesting.h' "$work/headers.txt" || fail "the testing kit is not installed"
# shellcheck disable=SC2016
xargs -P "$(nproc)" -I{} sh -c 'printf "#include \"%s\"\n" "$1" | "$2" -std=c++17 -Wall -Wextra -Werror \
  -fsyntax-only -x c++ -I"$3" - || { echo "host-check: $1 does not compile alone" >&2; exit 255; }' \
  _ {} "$cxx" "$prefix/include/tarnic" <"$work/headers.txt" || fail "an installed header does not compile alone"

# The CMake package: the same example through find_package(Tarnic), headers as system headers.
cmake -S "$source_dir/tests/host/package" -B "$work/package" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="${extra[*]}" -DEXAMPLE="$work/example.cpp" >"$work/package.log"
cmake --build "$work/package" -v >>"$work/package.log" 2>&1 || { cat "$work/package.log" >&2; fail "the package build failed"; }
grep -q -- "-isystem $prefix/include/tarnic" "$work/package.log" || fail "the package's headers are not system headers"
(cd "$work/package" && LD_LIBRARY_PATH=$prefix/$libdir ./example) || fail "the package's example failed"
# The demo is a host too: it builds against the install alone.
cmake -S "$source_dir/demo" -B "$work/demo" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_CXX_FLAGS="${extra[*]}" >"$work/demo.log"
cmake --build "$work/demo" >>"$work/demo.log" 2>&1 || { tail -30 "$work/demo.log" >&2; fail "the demo does not build against the install"; }

# pyTarnic installs where the prefix's interpreter looks, and finds the library from there.
module=$(find "$prefix/$libdir" -path '*/dist-packages/pyTarnic*.so' | head -1)
if [[ -f $build_dir/CMakeCache.txt ]] && grep -q '^TNC_SANITIZE:STRING=thread' "$build_dir/CMakeCache.txt"; then
  :  # no module in the threaded build
else
  [[ -n $module ]] || fail "pyTarnic is not installed under $prefix/$libdir/python3.*/dist-packages"
  preload=
  if [[ ${#extra[@]} -gt 0 ]]; then
    if "$cxx" --version | grep -q clang; then
      preload="$("$cxx" -print-runtime-dir)/libclang_rt.asan-$(uname -m).so"
    else
      preload=$("$cxx" -print-file-name=libasan.so)
    fi
    preload="$preload $("$cxx" -print-file-name=libstdc++.so)"
  fi
  (cd "$work" && env -u DISPLAY LD_PRELOAD="$preload" ASAN_OPTIONS=detect_leaks=0 PYTHONPATH="$(dirname "$module")" \
    /usr/bin/python3 -c 'import pyTarnic; assert pyTarnic.WIDGET_FRAME_MAIN') || fail "the installed pyTarnic does not import"
fi
echo "host-check: passed"
