# Sourced by the package tests: a consumer project built against the installed package only.
# The environment names the package and the build: BC_PREFIX, BC_GENERATOR, BC_CXX, BC_CXXFLAGS,
# BC_BUILD_TYPE, BC_SHARED (1 for shared libraries).
set -uo pipefail
package_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# run WHAT COMMAND...: the command's output is shown only when it fails.
run() {
  local what=$1 out
  shift
  out=$("$@" 2>&1) || {
    echo "$out" >&2
    fail "$what failed"
  }
}

# consumer_build SOURCE BUILD: configures and builds a CMake project that finds the package in
# BC_PREFIX and nowhere else.
consumer_build() {
  rm -rf "$2"
  run "configuring $1" cmake -S "$1" -B "$2" -G "$BC_GENERATOR" -DCMAKE_PREFIX_PATH="$BC_PREFIX" \
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_CXX_COMPILER="$BC_CXX" \
    -DCMAKE_CXX_FLAGS="$BC_CXXFLAGS" -DCMAKE_BUILD_TYPE="$BC_BUILD_TYPE"
  run "building $1" cmake --build "$2"
}

# extract_snippets README TITLE DIR: the C++ and CMake snippets of the README's section TITLE
# into DIR. The CMake snippets together make CMakeLists.txt; each C++ snippet opens with a
# comment that names its file ("// main.cpp: ...").
extract_snippets() {
  mkdir -p "$3"
  awk -v title="## $2" -v dir="$3" '
    $0 == title { inside = 1; next }
    inside && /^## / { inside = 0 }
    !inside { next }
    /^```/ {
      if (fence) { fence = 0; file = ""; next }
      fence = 1
      lang = substr($0, 4)
      next
    }
    fence && lang == "cmake" { print > (dir "/CMakeLists.txt"); next }
    fence && lang == "cpp" {
      if (file == "") {
        if ($0 !~ /^\/\/ [A-Za-z0-9_]+\.(cpp|h):/) {
          print "a C++ snippet of \"" substr(title, 4) "\" does not open with // FILE: ..." > "/dev/stderr"
          exit 3
        }
        file = substr($2, 1, length($2) - 1)
      }
      print > (dir "/" file)
    }
  ' "$1" || fail "cannot take the snippets out of $1"
  [ -f "$3/CMakeLists.txt" ] || fail "no CMake snippet in the section \"$2\" of $1"
  ls "$3"/*.cpp >/dev/null 2>&1 || fail "no C++ snippet in the section \"$2\" of $1"
}
