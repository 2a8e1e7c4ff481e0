#!/usr/bin/env bash
# Builds the Debian package from a build tree with cpack, unpacks it into a
# scratch root, checks what it installs (desktop entry, AppStream metainfo,
# icons, examples, computed dependencies) and starts the installed program
# on the current display: it must still be running two seconds after its
# window appeared.
#
# Outside CI a missing tool skips the test (exit 77); under CI it fails.
set -uo pipefail
build=${1:?usage: package_test.sh BUILD_DIR}
app_id=org.pelastrum.pelastrum

fail() { echo "FAIL: $*"; exit 1; }

missing=()
for tool in cpack dpkg-deb dpkg-shlibdeps dpkg-query desktop-file-validate appstreamcli file xdotool; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "missing: ${missing[*]} (run make deps)"
  [[ -n "${CI:-}" ]] && exit 1
  exit 77
fi
[[ -n "${DISPLAY:-}" ]] || { echo "no DISPLAY: run under xvfb-run -a"; [[ -n "${CI:-}" ]] && exit 1; exit 77; }

scratch=$(mktemp -d)
pid=
cleanup() {
  [[ -n "$pid" ]] && kill -9 "$pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

# 1. The package, built into the scratch folder so the build tree stays clean.
if ! cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  fail "cpack did not build the package"
fi
debs=("$scratch"/out/pelastrum_*.deb)
[[ -f "${debs[0]}" && ${#debs[@]} -eq 1 ]] || { cat "$scratch/cpack.log"; fail "expected one pelastrum_*.deb"; }
deb=${debs[0]}
echo "built $(basename "$deb")"

# 2. Dependencies: computed by dpkg-shlibdeps, so they name the toolkit's
# runtime packages, and every package named is one this machine has.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
[[ "$depends" == *libwxgtk3.2* ]] || fail "Depends lacks the wxWidgets GTK runtime"
[[ "$depends" == *libwxbase3.2* ]] || fail "Depends lacks the wxWidgets base runtime"
[[ "$depends" == *libc6* ]] || fail "Depends lacks libc6: shlibdeps did not run"
IFS=',' read -ra clauses <<<"$depends"
for clause in "${clauses[@]}"; do
  found=0
  IFS='|' read -ra alternatives <<<"$clause"
  for alt in "${alternatives[@]}"; do
    name=$(echo "$alt" | sed 's/(.*//; s/:any//' | tr -d ' ')
    dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed' && found=1
  done
  [[ $found -eq 1 ]] || fail "dependency '$clause' names no installed package"
done

# 3. The files, unpacked as dpkg would install them.
root=$scratch/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
usr=$root/usr
for f in bin/pelastrum \
         share/applications/$app_id.desktop \
         share/metainfo/$app_id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$app_id.svg \
         share/icons/hicolor/64x64/apps/$app_id.png; do
  [[ -f "$usr/$f" ]] || fail "the package lacks /usr/$f"
done
[[ -x "$usr/bin/pelastrum" ]] || fail "/usr/bin/pelastrum is not executable"
info=$(file -b "$usr/bin/pelastrum")
[[ "$info" == ELF* && "$info" == *", stripped"* ]] || fail "/usr/bin/pelastrum is not a stripped ELF program: $info"
file -b "$usr/share/icons/hicolor/64x64/apps/$app_id.png" | grep -q 'PNG image data, 64 x 64' \
  || fail "the 64 px icon is not a 64 x 64 PNG"
for example in earth-satellites inner-planets binary-star figure-eight ring-1000; do
  [[ -s "$usr/share/pelastrum/examples/$example.plm" ]] || fail "example $example.plm missing"
done

desktop=$usr/share/applications/$app_id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejected $app_id.desktop"
appstreamcli validate --no-net "$usr/share/metainfo/$app_id.metainfo.xml" \
  || fail "appstreamcli rejected the metainfo"
# The entry starts the installed program and names the installed icon.
grep -qx 'Exec=pelastrum' "$desktop" || fail "Exec= does not start pelastrum"
grep -qx "Icon=$app_id" "$desktop" || fail "Icon= does not name $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" \
  "$usr/share/metainfo/$app_id.metainfo.xml" || fail "the metainfo does not launch $app_id.desktop"

# 4. The installed program starts, shows its window and keeps running.
"$usr/bin/pelastrum" &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Pelastrum$' 2>/dev/null | head -n 1)
[[ -n "$window" ]] || fail "the installed program showed no window"
sleep 2
kill -0 "$pid" 2>/dev/null || { wait "$pid"; fail "the installed program ended early (status $?)"; }
kill "$pid"
wait "$pid" 2>/dev/null
pid=
echo "the installed program ran for two seconds; package OK"
exit 0
