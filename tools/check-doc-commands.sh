#!/usr/bin/env bash
# Runs the example commands of the README and docs/*.md and checks that they
# do what the pages say, and those of the manual pages (data/man/*.1) that
# they succeed (make test runs it: the ctest entry doc_commands).
# Usage: tools/check-doc-commands.sh BUILD_DIR [SOURCE_DIR] [PAGE.md...]
#
# How a page writes its examples:
#   ```console   a transcript: each "$ " line is a command, continued by
#                the lines after a trailing backslash and by the "> " lines
#                (the shell's second prompt) right after it; the lines up to
#                the next "$ " are its output, standard error included. A
#                line "..." stands for any number of lines, and a last line
#                "[exit N]" for an exit status other than 0. Compared line by
#                line, trailing blanks taken off and runs of blanks as one.
#   ```sh        commands that must succeed; their output is not shown.
# Each page's commands run in order, in a scratch folder of the page's own
# laid out as the source tree: examples/, and build/pelastrum and
# build/src/batch/pelastrum-batch from BUILD_DIR (also on PATH by their
# installed names), with LC_ALL=C.UTF-8 and a configuration and state folder
# of their own.
#
# A block that is not to be run (it starts the window, installs, needs a
# tool the project does not install) follows a line "<!-- not run: WHY -->".
# Its commands are still checked as far as they can be without running them:
# a "make TARGET" names a target of the Makefile, and the source-tree files
# and built programs it names exist. A command anywhere else (an indented
# block, a block of another kind) is an error: every example is one of the
# above.
set -uo pipefail
shopt -s nullglob
build=$(cd "${1:?usage: check-doc-commands.sh BUILD_DIR [SOURCE_DIR] [PAGE.md...]}" && pwd)
source_dir=$(cd "${2:-$(dirname "$0")/..}" && pwd)
shift $(($# < 2 ? $# : 2))
pages=("$@")
manuals=()
if [[ ${#pages[@]} -eq 0 ]]; then
  pages=("$source_dir/README.md" "$source_dir"/docs/*.md)
  manuals=("$source_dir"/data/man/*.1)
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
commands_run=0

fail() { # PAGE:LINE, then the message
  echo "check-doc-commands: $1: $2" >&2
  failures=$((failures + 1))
}

# Lines that read as a shell command: outside a console or sh block they are
# examples nobody runs.
command_pattern='^[[:space:]]*(\$ |\./build/|make( |$)|sudo |cmake |gnuplot |PELASTRUM_[A-Z_]+=|pelastrum(-batch)? [a-z./-])'

# Splits PAGE into blocks under $2: N.meta (line, kind, reason for not
# running it) and N.body; prints "LINE<TAB>TEXT" for command lines found
# outside console and sh blocks.
split_page() {
  # The pattern through the environment: -v would take its backslashes
  # as escapes.
  pattern=$command_pattern awk -v out="$2" '
    function flag(text) { if (text ~ ENVIRON["pattern"]) printf "%d\t%s\n", FNR, text }
    fence != "" {
      if ($0 ~ /^ *```+ *$/) { fence = ""; close(body); next }
      print > body
      if (kind != "console" && kind != "sh") flag($0)
      next
    }
    /^ *```/ {
      fence = $0; kind = $0; sub(/^ *```+ */, "", kind); sub(/[ {].*$/, "", kind)
      n++; body = sprintf("%s/%03d.body", out, n)
      printf "" > body
      printf "%d\t%s\t%s\n", FNR, kind, reason > sprintf("%s/%03d.meta", out, n)
      close(sprintf("%s/%03d.meta", out, n))
      reason = ""; next
    }
    /^<!-- not run: .* -->$/ { reason = $0; sub(/^<!-- not run: /, "", reason); sub(/ -->$/, "", reason); next }
    /^[[:space:]]*$/ { blank = 1; next }
    {
      reason = ""
      # An indented code block: four spaces after a blank line or after
      # another such line, outside a list item.
      if ($0 ~ /^    / && (blank || indented) && !in_list) { indented = 1; flag($0) }
      else {
        indented = 0
        if ($0 ~ /^ *([-*+]|[0-9]+\.) /) in_list = 1
        else if ($0 !~ /^ /) in_list = 0
      }
      blank = 0
    }
  ' "$1"
}

# Splits a console block ($1) into $2/N.cmd and $2/N.expected; fails when
# output comes before the first command.
split_transcript() {
  awk -v out="$2" '
    !cont && /^\$ / {
      n++; cmd = sprintf("%s/%03d.cmd", out, n); expected = sprintf("%s/%03d.expected", out, n)
      printf "" > expected
      print substr($0, 3) > cmd; cont = ($0 ~ /\\$/); prompt = 1; next
    }
    cont { print > cmd; cont = ($0 ~ /\\$/); next }
    prompt && /^> / { print substr($0, 3) > cmd; next }
    { prompt = 0 }
    n == 0 { if ($0 !~ /^[[:space:]]*$/) { print "output before the first command"; exit 1 } next }
    { print > expected }
  ' "$1"
}

# Normalises a text for comparison: trailing blanks off, runs of blanks as
# one, trailing empty lines dropped.
normalise() {
  sed -e 's/[[:space:]]*$//' -e 's/[[:space:]][[:space:]]*/ /g' "$1" |
    awk '{ line[NR] = $0 } END { n = NR; while (n > 0 && line[n] == "") n--; for (i = 1; i <= n; i++) print line[i] }'
}

# Whether the actual lines ($2) match the expected ones ($1), where an
# expected line "..." matches any number of lines.
matches() {
  awk '
    FNR == NR { want[++m] = $0; next }
    { got[++k] = $0 }
    function match_from(i, j,    key, ok, t) {
      key = i SUBSEP j
      if (key in memo) return memo[key]
      if (i > m) ok = (j > k)
      else if (want[i] == "...") {
        ok = 0
        for (t = j; t <= k + 1 && !ok; t++) ok = match_from(i + 1, t)
      } else ok = (j <= k && want[i] == got[j] && match_from(i + 1, j + 1))
      memo[key] = ok
      return ok
    }
    END { exit match_from(1, 1) ? 0 : 1 }
  ' "$1" "$2"
}

# The scratch folder a page's commands run in, laid out as the source tree.
make_workspace() {
  local work=$1
  mkdir -p "$work/build/src/batch" "$work/.bin" "$work/.config" "$work/.state"
  ln -s "$source_dir/examples" "$work/examples"
  local program
  for program in pelastrum src/batch/pelastrum-batch; do
    if [[ -x $build/$program ]]; then
      ln -s "$build/$program" "$work/build/$program"
      ln -s "$build/$program" "$work/.bin/$(basename "$program")"
    fi
  done
}

# Runs command file $2 in workspace $1; its output (both streams) to $3;
# prints the exit status. Further arguments go to bash (-e for an sh block,
# whose every command must succeed).
run_in() {
  local work=$1 commands=$2 output=$3 status=0
  shift 3
  (
    cd "$work" &&
      env -u PELASTRUM_MATH -u PELASTRUM_THREADS LC_ALL=C.UTF-8 PATH="$work/.bin:$PATH" \
        HOME="$work" XDG_CONFIG_HOME="$work/.config" XDG_STATE_HOME="$work/.state" \
        timeout 60 bash -o pipefail "$@" "$commands"
  ) >"$output" 2>&1 </dev/null || status=$?
  echo "$status"
}

# The checks of a command not run ($2, at $1): its make targets exist, and
# so do the source-tree files and built programs it names.
check_unrun() {
  local where=$1 text=$2 word target
  local words
  read -r -a words <<<"$text"
  if [[ ${words[0]:-} == make ]]; then
    for target in "${words[@]:1}"; do
      [[ $target == \#* ]] && break
      [[ $target == *=* || $target == -* ]] && continue
      env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -s -n -C "$source_dir" "$target" >/dev/null 2>&1 ||
        fail "$where" "make has no target '$target'"
    done
  fi
  for word in "${words[@]}"; do
    [[ $word == \#* ]] && break
    word=${word#./}
    case $word in
      examples/* | docs/* | data/* | tools/* | tests/*)
        [[ -e $source_dir/$word ]] || fail "$where" "$word does not exist" ;;
      build/pelastrum | build/src/batch/pelastrum-batch)
        [[ -x $build/${word#build/} ]] || fail "$where" "$word is not built" ;;
    esac
  done
}

check_console() { # block, PAGE:LINE, workspace
  local block=$1 where=$2 work=$3 steps problem expected status line
  steps=$(mktemp -d -p "$scratch")
  if ! problem=$(split_transcript "$block" "$steps"); then
    fail "$where" "$problem"
    return
  fi
  for cmd in "$steps"/*.cmd; do
    [[ -e $cmd ]] || { fail "$where" "a console block without a \"$ \" command"; return; }
    expected=${cmd%.cmd}.expected
    line=$(head -n 1 "$cmd")
    local want_status=0
    if last=$(normalise "$expected" | tail -n 1) && [[ $last =~ ^\[exit\ ([0-9]+)\]$ ]]; then
      want_status=${BASH_REMATCH[1]}
      normalise "$expected" | sed '$d' >"$expected.n"
    else
      normalise "$expected" >"$expected.n"
    fi
    status=$(run_in "$work" "$cmd" "$cmd.out")
    commands_run=$((commands_run + 1))
    normalise "$cmd.out" >"$cmd.out.n"
    if [[ $status != "$want_status" ]]; then
      fail "$where" "'$line' exited with $status, the page says $want_status; its output:"
      sed 's/^/    /' "$cmd.out" >&2
    elif ! matches "$expected.n" "$cmd.out.n"; then
      fail "$where" "'$line' printed other than the page shows (- the page, + the output):"
      diff -u "$expected.n" "$cmd.out.n" | tail -n +3 | sed 's/^/    /' >&2
    fi
  done
}

check_page() {
  local page=$1 name blocks work meta
  name=${page#"$source_dir"/}
  blocks=$(mktemp -d -p "$scratch")
  work=$(mktemp -d -p "$scratch")
  make_workspace "$work"
  while IFS=$'\t' read -r line text; do
    fail "$name:$line" "an example command outside a console or sh block: $text"
  done < <(split_page "$page" "$blocks")
  for meta in "$blocks"/*.meta; do
    [[ -e $meta ]] || continue
    local block=${meta%.meta}.body at kind reason
    IFS=$'\t' read -r at kind reason <"$meta"
    [[ $kind == console || $kind == sh ]] || continue
    if [[ -n $reason ]]; then
      # Each command of the block, continued lines joined, "$ " taken off.
      while IFS= read -r command; do
        check_unrun "$name:$at" "$command"
      done < <(awk -v kind="$kind" '
          kind == "console" && !cont && !/^\$ / { next }
          { line = $0; if (!cont) sub(/^\$ /, "", line) }
          { text = text line; cont = (line ~ /\\$/) }
          cont { sub(/\\$/, " ", text); next }
          { print text; text = "" }' "$block")
      continue
    fi
    if [[ $kind == console ]]; then
      check_console "$block" "$name:$at" "$work"
    else
      local status
      status=$(run_in "$work" "$block" "$block.out" -e)
      commands_run=$((commands_run + 1))
      if [[ $status != 0 ]]; then
        fail "$name:$at" "the sh block exited with $status; its output:"
        sed 's/^/    /' "$block.out" >&2
      fi
    fi
  done
}

# The EXAMPLES of a manual page ($1): their commands, taken out of the roff
# (\- as -, \e as \), run from the source tree with the installed examples'
# folder as examples/; each block must succeed.
check_manual() {
  local manual=$1 name work blocks block status
  name=${manual#"$source_dir"/}
  work=$(mktemp -d -p "$scratch")
  blocks=$(mktemp -d -p "$scratch")
  make_workspace "$work"
  awk -v out="$blocks" '
    /^\.SH / { examples = ($0 ~ /^\.SH EXAMPLES/); next }
    examples && /^\.nf/ { n++; inside = 1; printf "" > (out "/" n ".sh"); next }
    /^\.fi/ { if (inside) close(out "/" n ".sh"); inside = 0; next }
    inside && !/^\./ { print > (out "/" n ".sh") }
  ' "$manual"
  for block in "$blocks"/*.sh; do
    [[ -e $block ]] || continue
    sed -i -e 's/\\-/-/g' -e 's/\\e/\\/g' -e 's|/usr/share/pelastrum/examples/|examples/|g' "$block"
    status=$(run_in "$work" "$block" "$block.out" -e)
    commands_run=$((commands_run + 1))
    if [[ $status != 0 ]]; then
      fail "$name" "an example exited with $status; its output:"
      sed 's/^/    /' "$block.out" >&2
    fi
  done
}

for page in "${pages[@]}"; do
  check_page "$page"
done
# The manual pages' examples too, with the tree's own pages.
for manual in "${manuals[@]}"; do
  check_manual "$manual"
done
if [[ $failures -gt 0 ]]; then
  echo "check-doc-commands: $failures problem(s) in the pages' examples" >&2
  exit 1
fi
echo "check-doc-commands: ${#pages[@]} pages, ${#manuals[@]} manual pages, $commands_run examples run, all as the pages say"
