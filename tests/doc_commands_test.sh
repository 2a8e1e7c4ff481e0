#!/usr/bin/env bash
# Checks tools/check-doc-commands.sh on pages of its own: a page whose
# examples are all as it says passes; each of the others has one fault,
# which the script must report (its message named below) by failing.
# Usage: doc_commands_test.sh BUILD_DIR SOURCE_DIR
set -u
build=$1
source_dir=$(cd "$2" && pwd)
checker=$source_dir/tools/check-doc-commands.sh
pages=$(mktemp -d)
trap 'rm -rf "$pages"' EXIT
batch=./build/src/batch/pelastrum-batch
fence='```'

# The page of each case, by name.
page() {
  case $1 in
    all-as-shown)
      cat <<EOF
Commands run in order in one folder; "..." stands for lines or for none.

$fence console
$ $batch examples/figure-eight.plm --steps 3 --every 3 \\
    --csv out.csv
$ head -n 2 out.csv
step,time_s,object,x_m,y_m,vx_m_s,vy_m_s
...
$ wc -l < out.csv
7
$ for n in 1 2; do
>   echo "\$n"
> done
...
1
2
...
$ $batch examples/figure-eight.plm --steps 1 --every 0
...
[exit 2]
$fence

$fence sh
test -s out.csv
pelastrum-batch --version
$fence

<!-- not run: starts the window -->
$fence sh
./build/pelastrum examples/figure-eight.plm
make run
$fence

$fence text
pelastrum-batch FILE.plm [--steps N]
$fence
EOF
      ;;
    other-output)
      printf '%s console\n$ echo 7\n8\n%s\n' "$fence" "$fence" ;;
    output-left-out)
      printf '%s console\n$ printf "a\\nb\\n"\na\n%s\n' "$fence" "$fence" ;;
    wildcard-then-missing-line)
      printf '%s console\n$ printf "a\\nb\\n"\n...\nc\n%s\n' "$fence" "$fence" ;;
    failing-command)
      printf '%s console\n$ %s examples/none.plm --steps 1\n...\n%s\n' "$fence" "$batch" "$fence" ;;
    other-exit-status)
      printf '%s console\n$ true\n[exit 2]\n%s\n' "$fence" "$fence" ;;
    failing-sh-block)
      printf '%s sh\ntrue\nfalse\ntrue\n%s\n' "$fence" "$fence" ;;
    output-before-command)
      printf '%s console\nhello\n$ echo hello\nhello\n%s\n' "$fence" "$fence" ;;
    indented-command)
      printf 'Run it:\n\n    %s examples/figure-eight.plm --steps 1\n' "$batch" ;;
    command-in-text-block)
      printf '%s text\n$ echo hello\n%s\n' "$fence" "$fence" ;;
    no-such-target)
      printf '<!-- not run: builds -->\n%s sh\nmake no-such-target\n%s\n' "$fence" "$fence" ;;
    no-such-file)
      printf '<!-- not run: opens the window -->\n%s sh\n./build/pelastrum examples/none.plm\n%s\n' "$fence" "$fence" ;;
    *) echo "doc_commands_test: no page $1" >&2; exit 2 ;;
  esac
}

# Each case: its page, then the message the checker must print ("" for a
# page it must pass).
cases=(
  "all-as-shown|"
  "other-output|printed other than the page shows"
  "output-left-out|printed other than the page shows"
  "wildcard-then-missing-line|printed other than the page shows"
  "failing-command|exited with 1, the page says 0"
  "other-exit-status|exited with 0, the page says 2"
  "failing-sh-block|the sh block exited with 1"
  "output-before-command|output before the first command"
  "indented-command|an example command outside a console or sh block"
  "command-in-text-block|an example command outside a console or sh block"
  "no-such-target|make has no target 'no-such-target'"
  "no-such-file|examples/none.plm does not exist"
)

failures=0
for entry in "${cases[@]}"; do
  name=${entry%%|*}
  want=${entry#*|}
  page "$name" >"$pages/$name.md"
  output=$(bash "$checker" "$build" "$source_dir" "$pages/$name.md" 2>&1)
  status=$?
  if [[ -z $want ]]; then
    if [[ $status -ne 0 || $output != *"1 pages, 0 manual pages, 6 examples run"* ]]; then
      echo "FAIL $name: the checker should pass it, running 6 examples; it said (status $status):"
      echo "$output"
      failures=$((failures + 1))
    fi
  elif [[ $status -ne 1 || $output != *"$want"* ]]; then
    echo "FAIL $name: the checker should fail with \"$want\"; it said (status $status):"
    echo "$output"
    failures=$((failures + 1))
  fi
done
# The manual pages' examples: a tree of its own (its README empty, no docs/)
# with one manual page, whose EXAMPLES must run.
manual_case() { # name, the example's command in roff, the message ("" to pass)
  local tree=$pages/$1 output status
  mkdir -p "$tree/data/man"
  ln -s "$source_dir/examples" "$tree/examples"
  : >"$tree/README.md"
  printf '.TH X 1\n.SH EXAMPLES\nText.\n.PP\n.nf\n.RS\n%s\n.RE\n.fi\n.SH SEE ALSO\nnone.plm\n' "$2" \
    >"$tree/data/man/x.1"
  output=$(bash "$checker" "$build" "$tree" 2>&1)
  status=$?
  if [[ -z $3 && ($status -ne 0 || $output != *"1 manual pages, 1 examples run"*) ]] ||
    [[ -n $3 && ($status -ne 1 || $output != *"$3"*) ]]; then
    echo "FAIL $1: the checker should ${3:+fail with \"$3\"}${3:-pass}; it said (status $status):"
    echo "$output"
    failures=$((failures + 1))
  fi
}
manual_case manual-example-runs \
  $'pelastrum\\-batch /usr/share/pelastrum/examples/figure\\-eight.plm \\e\n    \\-\\-steps 2 \\-\\-report' ""
manual_case manual-example-fails \
  'pelastrum\-batch /usr/share/pelastrum/examples/none.plm \-\-steps 2' "x.1: an example exited with 1"

[[ $failures -eq 0 ]] && echo "doc_commands_test: $((${#cases[@]} + 2)) cases as they should be"
exit $((failures > 0))
