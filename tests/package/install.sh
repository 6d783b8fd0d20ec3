#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what another project relies on finding there.
#   install.sh BUILD_DIR
. "$(dirname "$0")/package.sh"
[ $# -eq 1 ] || fail "usage: $0 BUILD_DIR"
rm -rf "$BC_PREFIX"
run "installing" cmake --install "$1" --prefix "$BC_PREFIX"
ext=a
[ "$BC_SHARED" = 1 ] && ext=so
for file in bin/bcstrip bin/bcview bin/bcdesign include/BitmapControls/BtnAni.h include/BitmapControls/SdlBackend.h \
  include/BitmapControls/FormTester.h lib/libbitmapcontrols-platform.$ext \
  lib/libbitmapcontrols-headless.$ext lib/libbitmapcontrols-sdl.$ext \
  lib/libbitmapcontrols-components.$ext lib/cmake/BitmapControls/BitmapControlsConfig.cmake \
  lib/pkgconfig/bitmapcontrols.pc share/BitmapControls/button.bmp; do
  [ -e "$BC_PREFIX/$file" ] || fail "$file was not installed"
done
others=$(find "$BC_PREFIX/lib" -mindepth 1 -maxdepth 1 -name 'lib*' ! -name 'libbitmapcontrols-*')
[ -z "$others" ] || fail "libraries under generic names: $others"
grep -q cxx_std_20 "$BC_PREFIX/lib/cmake/BitmapControls/BitmapControlsTargets.cmake" ||
  fail "the exported targets do not ask for C++20"
if grep -q -- -Werror "$BC_PREFIX"/lib/cmake/BitmapControls/*.cmake; then
  fail "the exported targets pass -Werror on"
fi
# The viewer says how to call it, and asks for a strip where its build's sample is not at hand.
out=$("$BC_PREFIX/bin/bcview" --help) && [[ "$out" == "usage: bcview "* ]] ||
  fail "bcview --help printed: $out"
out=$("$BC_PREFIX/bin/bcview" --bogus 2>&1)
[ $? -eq 2 ] && [[ "$out" == "usage: bcview "* ]] || fail "bcview --bogus said: $out"
out=$("$BC_PREFIX/bin/bcdesign" --help) && [[ "$out" == "usage: bcdesign "* ]] ||
  fail "bcdesign --help printed: $out"
echo "installed into $BC_PREFIX"
