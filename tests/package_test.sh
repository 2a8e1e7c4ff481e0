#!/usr/bin/env bash
# Builds the Debian package from a build tree with cpack, unpacks it into a
# scratch root, checks what it installs (programs, desktop entry, AppStream
# metainfo, icons, the file type, manual pages, copyright, examples, computed
# dependencies, no maintainer scripts), that the file type is recognised once
# the MIME database of the scratch root is built, and starts the installed
# program on the current display with a file: it must still be running two
# seconds after its window appeared, and have listed the file as recent.
#
# Outside CI a missing tool skips the test (exit 77); under CI it fails.
set -uo pipefail
build=${1:?usage: package_test.sh BUILD_DIR SOURCE_DIR}
source=${2:?usage: package_test.sh BUILD_DIR SOURCE_DIR}
app_id=org.pelastrum.pelastrum

fail() { echo "FAIL: $*"; exit 1; }

missing=()
for tool in cpack dpkg-deb dpkg-shlibdeps dpkg-query desktop-file-validate appstreamcli file xdotool \
            update-mime-database update-desktop-database gio groff gzip; do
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
mime_icon=application-x-pelastrum
expected=(bin/pelastrum bin/pelastrum-batch
          share/applications/$app_id.desktop
          share/metainfo/$app_id.metainfo.xml
          share/mime/packages/$app_id.xml
          share/icons/hicolor/scalable/apps/$app_id.svg
          share/icons/hicolor/scalable/mimetypes/$mime_icon.svg
          share/man/man1/pelastrum.1.gz share/man/man1/pelastrum-batch.1.gz
          share/doc/pelastrum/copyright)
for size in 16 32 48 64 128; do
  expected+=(share/icons/hicolor/${size}x${size}/apps/$app_id.png
             share/icons/hicolor/${size}x${size}/mimetypes/$mime_icon.png)
done
for f in "${expected[@]}"; do
  [[ -f "$usr/$f" ]] || fail "the package lacks /usr/$f"
done
for program in pelastrum pelastrum-batch; do
  [[ -x "$usr/bin/$program" ]] || fail "/usr/bin/$program is not executable"
  info=$(file -b "$usr/bin/$program")
  [[ "$info" == ELF* && "$info" == *", stripped"* ]] || fail "/usr/bin/$program is not a stripped ELF program: $info"
done
for size in 16 32 48 64 128; do
  for icon in apps/$app_id mimetypes/$mime_icon; do
    file -b "$usr/share/icons/hicolor/${size}x${size}/$icon.png" | grep -q "PNG image data, $size x $size" \
      || fail "the $size px icon $icon is not a $size x $size PNG"
  done
done
# Nothing runs at installation: the MIME, desktop and icon databases are
# updated by the triggers of the packages that own them.
control=$scratch/control
dpkg-deb -e "$deb" "$control" || fail "dpkg-deb -e failed"
for script in preinst postinst prerm postrm; do
  [[ ! -e "$control/$script" ]] || fail "the package has a $script script"
done

# The manual pages: compressed as Debian does (no name or time inside), with
# the package's version, and free of formatting warnings.
version=$(dpkg-deb -f "$deb" Version)
for page in pelastrum pelastrum-batch; do
  gz=$usr/share/man/man1/$page.1.gz
  gzip -t "$gz" || fail "$page.1.gz is not a gzip file"
  # The header's flags and time stamp are zero: no file name, no time.
  [[ "$(head -c 8 "$gz" | od -An -tx1 | tr -d ' \n')" == 1f8b080000000000 ]] \
    || fail "$page.1.gz carries a name or time stamp (gzip -n)"
  zcat "$gz" | grep -q "^\.TH .*\"Pelastrum $version\"" || fail "$page.1 does not name version $version"
  warnings=$(zcat "$gz" | LC_ALL=C.UTF-8 groff -man -t -ww -z 2>&1)
  [[ -z "$warnings" ]] || fail "$page.1 formats with warnings: $warnings"
done

# The copyright file: machine-readable, the MIT licence of LICENSE whole.
copyright=$usr/share/doc/pelastrum/copyright
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" \
  || fail "the copyright file is not in the machine-readable format"
grep -qx 'License: MIT' "$copyright" || fail "the copyright file names no MIT licence"
# The text after the last "License: MIT" line (the stand-alone paragraph).
licence=$(awk '/^License: MIT$/ {start = NR} {line[NR] = $0}
               END {for (i = start + 1; i <= NR; i++) print line[i]}' "$copyright" |
          sed 's/^ //; s/^\.$//')
[[ "$licence" == "$(tail -n +3 "$source/LICENSE")" ]] || fail "the copyright file's licence is not LICENSE"
head -n 3 "$source/LICENSE" | grep -qx 'Copyright (c) 2026 the Pelastrum developers' \
  || fail "LICENSE lacks its copyright line"
for example in earth-satellites inner-planets binary-star figure-eight ring-1000 solar-system-2026 \
               galaxy-10000; do
  [[ -s "$usr/share/pelastrum/examples/$example.plm" ]] || fail "example $example.plm missing"
done

desktop=$usr/share/applications/$app_id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejected $app_id.desktop"
appstreamcli validate --no-net "$usr/share/metainfo/$app_id.metainfo.xml" \
  || fail "appstreamcli rejected the metainfo"
# The entry starts the installed program with the file it is given, opens
# the program's file type and names the installed icon.
grep -qx 'Exec=pelastrum %f' "$desktop" || fail "Exec= does not start pelastrum with a file"
grep -qx 'MimeType=application/x-pelastrum;' "$desktop" || fail "MimeType= does not name application/x-pelastrum"
grep -qx "Icon=$app_id" "$desktop" || fail "Icon= does not name $app_id"
metainfo=$usr/share/metainfo/$app_id.metainfo.xml
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" \
  || fail "the metainfo does not launch $app_id.desktop"
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "the metainfo names no MIT licence"
grep -q '<metadata_license>CC0-1.0</metadata_license>' "$metainfo" || fail "the metadata licence changed"
# The desktop database maps the type to the entry.
apps=$scratch/applications
cp -r "$usr/share/applications" "$apps"
update-desktop-database "$apps" || fail "update-desktop-database failed"
grep -qx "application/x-pelastrum=$app_id.desktop;" "$apps/mimeinfo.cache" \
  || fail "the desktop database does not open application/x-pelastrum with $app_id.desktop"

# 3b. The file type: with the scratch root's MIME database built, a .plm file
# and a save file of any name are application/x-pelastrum; without it, they
# are not (so the check checks something).
mime_log=$scratch/mime.log
# (With the root in XDG_DATA_DIRS, so that it has no note to print about
# that: anything it prints is a complaint about the package's file.)
XDG_DATA_HOME=$scratch/data-home XDG_DATA_DIRS=$usr/share:/usr/share \
  update-mime-database "$usr/share/mime" >"$mime_log" 2>&1 || { cat "$mime_log"; fail "update-mime-database failed"; }
[[ ! -s "$mime_log" ]] || { cat "$mime_log"; fail "update-mime-database complained"; }
grep -q 'Pelastrum universe' "$usr/share/mime/application/x-pelastrum.xml" \
  || fail "the MIME database lacks the comment Pelastrum universe"
files=$scratch/files
mkdir -p "$files" "$scratch/data-home"
cp "$usr/share/pelastrum/examples/binary-star.plm" "$files/x.plm"
cp "$usr/share/pelastrum/examples/binary-star.plm" "$files/universe"
printf 'not a universe\n' >"$files/other.plm"
printf 'hello\n' >"$files/notes"
content_type() { # DATA_DIRS FILE
  XDG_DATA_HOME=$scratch/data-home XDG_DATA_DIRS=$1 gio info -a standard::content-type "$2" \
    | sed -n 's/^ *standard::content-type: //p'
}
for f in x.plm universe other.plm; do
  type=$(content_type "$usr/share:/usr/share" "$files/$f")
  [[ "$type" == application/x-pelastrum ]] || fail "$f is '$type', not application/x-pelastrum"
done
type=$(content_type "$usr/share:/usr/share" "$files/notes")
[[ "$type" == text/plain ]] || fail "a plain text file is '$type', not text/plain"
for f in x.plm universe; do
  type=$(content_type /usr/share "$files/$f")
  [[ "$type" != application/x-pelastrum ]] || fail "$f is application/x-pelastrum without the package's database"
done
echo "the MIME database knows application/x-pelastrum"

# --help and --version of the installed program, without a display.
help=$(DISPLAY= WAYLAND_DISPLAY= "$usr/bin/pelastrum" --help) || fail "pelastrum --help failed"
[[ "$help" == "Usage: pelastrum "* ]] || fail "pelastrum --help printed: $help"
[[ "$(DISPLAY= WAYLAND_DISPLAY= "$usr/bin/pelastrum" --version)" == "pelastrum $version" ]] \
  || fail "pelastrum --version does not print pelastrum $version"

# 4. The installed program starts with a file (as the file manager starts
# it), shows its window and keeps running; the file is then first in its
# recent files, kept in XDG_CONFIG_HOME. Its kept session and the desktop's
# list of recent files go to the scratch folder too.
config=$scratch/config
example=$usr/share/pelastrum/examples/binary-star.plm
XDG_CONFIG_HOME=$config XDG_STATE_HOME=$scratch/state XDG_DATA_HOME=$scratch/data-home \
  "$usr/bin/pelastrum" "$example" &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Pelastrum$' 2>/dev/null | head -n 1)
[[ -n "$window" ]] || fail "the installed program showed no window"
sleep 2
kill -0 "$pid" 2>/dev/null || { wait "$pid"; fail "the installed program ended early (status $?)"; }
kill "$pid"
wait "$pid" 2>/dev/null
pid=
grep -qx "file1=$example" "$config/pelastrum/pelastrum.conf" 2>/dev/null \
  || fail "the opened file is not first in $config/pelastrum/pelastrum.conf"
echo "the installed program ran for two seconds with a file; package OK"
exit 0
