#!/usr/bin/env bash
# The README's section on testing one's own forms, followed as written: its snippets are built
# against the installed package; the first run fails for want of a golden image and saves the
# form's picture, which, kept as the golden image, makes the second run pass.
#   readme_testing.sh README WORK_DIR
. "$(dirname "$0")/package.sh"
[ $# -eq 2 ] || fail "usage: $0 README WORK_DIR"
work=$2
rm -rf "$work"
extract_snippets "$1" "Testing your own forms" "$work/src"
consumer_build "$work/src" "$work/build"
out=$(ctest --test-dir "$work/build" --output-on-failure 2>&1) &&
  fail "the test passed without a golden image: $out"
actual=$(grep -o '[^ ]*\.actual\.bmp' <<<"$out" | head -n 1)
[ -s "$actual" ] || fail "the first run did not save the form's picture: $out"
[[ "$out" != *diff.bmp* ]] || fail "the first run names an image of differences: $out"
# The button is transparent: its top-left corner, the strip's key colour, shows the form.
pixel() { convert "$actual" -format "%[pixel:p{$1,$2}]" info:; }
[ "$(pixel 40 20)" = "$(pixel 0 0)" ] ||
  fail "the button's corner shows $(pixel 40 20), not the form's $(pixel 0 0)"
mkdir -p "$work/src/golden"
cp "$actual" "$work/src/golden/hover.bmp"
run "the test with its golden image" ctest --test-dir "$work/build" --output-on-failure
echo "without a golden image the test failed and saved $actual; with it, the test passes"
