#!/usr/bin/env bash
# The README's table of commands is what `make help` says, row for row.
#   readme_commands.sh SOURCE_DIR
set -uo pipefail
src=$1
help=$(make -s --no-print-directory -C "$src" help) || { echo "FAIL: make help failed" >&2; exit 1; }
expected=$(awk '{ name = $2; $1 = ""; $2 = ""; sub(/^ +/, ""); printf "| `make %s` | %s |\n", name, $0 }' <<<"$help")
table=$(awk '/^## Commands$/ { inside = 1; next } inside && /^## / { exit }
             inside && /^\| `make / { print }' "$src/README.md")
if [ "$table" != "$expected" ]; then
  echo "FAIL: the README's table of commands differs from make help:" >&2
  diff <(echo "$table") <(echo "$expected") >&2
  exit 1
fi
echo "$(wc -l <<<"$table") commands, the same in the README and in make help"
