#!/usr/bin/env bash
# The installed headers as a program sees them: exactly those the README lists, each compiling on
# its own, and none naming a type of SDL, ATK or GLib.
#   headers.sh README
. "$(dirname "$0")/package.sh"
[ $# -eq 1 ] || fail "usage: $0 README"
dir=$BC_PREFIX/include/BitmapControls
installed=$(cd "$dir" && ls -- *.h | sort)
# The first column of the README's table of installed headers.
listed=$(awk '/^The installed headers/ { inside = 1 } inside && /^$/ && table { exit }
  inside && /^\| `/ { table = 1; split($0, cells, "|"); print cells[2] }' "$1" |
  grep -o '`[A-Za-z]*\.h`' | tr -d '`' | sort)
[ -n "$listed" ] || fail "the README lists no installed headers"
[ "$installed" = "$listed" ] ||
  fail "installed and listed headers differ: $(diff <(echo "$listed") <(echo "$installed") | grep '^[<>]' | tr '\n' ' ')"
# Side by side: one compiler each.
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
for header in $installed; do
  # shellcheck disable=SC2086
  echo "#include <BitmapControls/$header>" |
    "$BC_CXX" -std=c++20 $BC_CXXFLAGS -fsyntax-only -I"$BC_PREFIX/include" -x c++ - \
      >"$logs/$header.log" 2>&1 || touch "$logs/$header.failed" &
done
wait
for failed in "$logs"/*.failed; do
  [ -e "$failed" ] || continue
  header=$(basename "$failed" .failed)
  cat "$logs/$header.log" >&2
  fail "$header does not compile on its own"
done
named=$(grep -nE '\bSDL_[A-Za-z]|#include <(SDL|atk|glib|gobject)|\bAtk[A-Z][a-z]|\bG(Object|MainContext|Type)\b|\bgpointer\b' "$dir"/*.h)
[ -z "$named" ] || fail "installed headers name SDL, ATK or GLib: $named"
echo "$(echo "$installed" | wc -l) headers, each compiling on its own"
