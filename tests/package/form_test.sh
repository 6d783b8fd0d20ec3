#!/usr/bin/env bash
# examples/form_test, a user's form and its test with the testing kit, built against the
# installed package: its test passes with the stored golden image, and fails, naming the diff
# image it wrote, when one pixel of the golden image is changed.
#   form_test.sh EXAMPLE_DIR WORK_DIR
. "$(dirname "$0")/package.sh"
[ $# -eq 2 ] || fail "usage: $0 EXAMPLE_DIR WORK_DIR"
example=$1
work=$2
consumer_build "$example" "$work/build"
run "the example's own test" ctest --test-dir "$work/build" --output-on-failure
echo "the example's test passes with $example/golden/hover.bmp"

# One byte of the bottom-left pixel (the first of the pixel data) one step off.
changed="$work/changed.bmp"
cp "$example/golden/hover.bmp" "$changed"
offset=$(od -An -t u4 -j 10 -N 4 "$changed" | tr -d ' ')
byte=$(od -An -t u1 -j "$offset" -N 1 "$changed" | tr -d ' ')
printf "\\$(printf '%03o' $((byte ^ 1)))" | dd of="$changed" bs=1 seek="$offset" conv=notrunc status=none
cmp -s "$changed" "$example/golden/hover.bmp" && fail "the golden copy did not change"

out=$("$work/build/lamp_form_test" "$changed" "$work/out" 2>&1) &&
  fail "the test passed with a pixel of its golden image changed: $out"
echo "$out"
[[ "$out" == *"1 pixel differs"* ]] || fail "the failure does not say that one pixel differs"
[[ "$out" == *"$work/out/changed.diff.bmp"* ]] || fail "the failure does not name its diff image"
[ -s "$work/out/changed.diff.bmp" ] || fail "the diff image was not written"
