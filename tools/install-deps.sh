#!/usr/bin/env bash
# Installs, with apt-get, only the Debian packages that are missing. Safe to
# run often: when everything is present it changes nothing and needs no root.
#
#   install-deps.sh run   what building and starting the program needs (make run)
#   install-deps.sh all   everything: tests, benchmarks, lint, fuzzer, package,
#                         and the comma-decimal locale the tests use (default)
#   install-deps.sh screenshot  what tools/screenshot.sh needs besides the
#                         program: Xvfb, xdotool and ImageMagick's import
set -euo pipefail

profile=${1:-all}

# Compiler, build tools, the toolkit and the vector maths library of the
# gravity step: enough to configure the program alone (no tests, no
# benchmarks) and build it. libpng and giflib write Export Picture's PNG and
# Record Animation's GIF.
run_packages=(g++ make cmake libwxgtk3.2-dev libsleef-dev libpng-dev libgif-dev)

# Everything else, on top of run_packages.
all_packages=(pkg-config
              # tests and benchmarks
              libgtest-dev libgmock-dev libbenchmark-dev
              # GUI tests under Xvfb, and the locale they switch to
              xvfb xauth xdotool locales
              # the package test: cpack's dependency lookup, the validators, the
              # MIME database and gio to ask it, groff for the manual pages
              dpkg-dev file desktop-file-utils appstream
              shared-mime-info libglib2.0-bin groff-base
              # make lint
              clang-tidy clang-format
              # the save-file fuzzer (make fuzz): clang and libFuzzer's runtime
              clang libclang-rt-14-dev)

# The screenshots (make screenshot, make screenshot-drag), on top of
# run_packages; not part of all, since no test or CI job takes them.
screenshot_packages=(xvfb xauth xdotool imagemagick)

case "$profile" in
  run) packages=("${run_packages[@]}"); want_locale=0 ;;
  all) packages=("${run_packages[@]}" "${all_packages[@]}"); want_locale=1 ;;
  screenshot) packages=("${run_packages[@]}" "${screenshot_packages[@]}"); want_locale=0 ;;
  *) echo "install-deps: unknown profile '$profile' (run, all or screenshot)" >&2; exit 2 ;;
esac

has_locale() {
  locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'
}

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

need_locale=0
if [[ $want_locale -eq 1 ]] && ! has_locale; then
  need_locale=1
fi

if [[ ${#missing[@]} -eq 0 && $need_locale -eq 0 ]]; then
  exit 0
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
  else
    what=("${missing[@]}")
    [[ $need_locale -eq 1 ]] && what+=(de_DE.UTF-8 locale)
    echo "install-deps: need root to install: ${what[*]}" >&2
    exit 1
  fi
fi

if [[ ${#missing[@]} -gt 0 ]]; then
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [[ $need_locale -eq 1 ]] && ! has_locale; then
  echo "install-deps: generating the de_DE.UTF-8 locale"
  "${sudo[@]}" sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE\.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
  "${sudo[@]}" locale-gen de_DE.UTF-8 >/dev/null
fi
