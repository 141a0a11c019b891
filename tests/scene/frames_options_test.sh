#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# frelna-frames' command line as people type it: a value after its option or
# after '=', each value option once, --version as frelna answers it, and
# every refusal one line on stderr with exit status 2, naming what was typed
# with its control characters spelt out.
#   usage: frames_options_test.sh FRELNA_FRAMES VERSION
source "$(dirname "$0")/frames_test_lib.sh"
version=$2

cd "$work"
echo old >plain

# Every row is tried, and each that fails is told: miss WHAT says one and
# makes the test fail at its end.
misses=0
miss() {
  echo "FAIL: $*" >&2
  misses=$((misses + 1))
}

# accepts ARGS... -- FILES...: the run succeeds, quiet, and writes each file
# (frame-*.png a frame, anything else the sheet).
accepts() {
  local args=() file
  while [[ $1 != -- ]]; do args+=("$1") && shift; done
  shift
  run "${args[@]}"
  ((status == 0)) || { miss "${args[*]}: exit status $status ($err)"; return; }
  [[ -z $err ]] || { miss "${args[*]}: wrote on stderr: $err"; return; }
  for file in "$@"; do
    if [[ $file == */frame-* ]]; then
      is_png "$file" 640 480 || { miss "${args[*]}: $file is not a frame"; return; }
    else
      is_png "$file" 1648 1000 || { miss "${args[*]}: $file is not the sheet"; return; }
    fi
  done
}
accepts --count 2 --out a -- a/frame-000.png a/frame-001.png
accepts --count=2 --out=b -- b/frame-000.png b/frame-001.png
accepts --out=c --count 1 -- c/frame-000.png
accepts --sheet=s1.png -- s1.png
accepts --sheet s2.png --count=1 --out d -- s2.png d/frame-000.png
accepts --out=e= --count=1 -- e=/frame-000.png        # only the first '=' divides
accepts --sheet=--sheet.png -- ./--sheet.png
accepts --count 1 --out=a -- a/frame-000.png           # into a directory there already

# refuses LINE ARGS...: exit status 2, nothing on stdout, and LINE, whole, as
# the one line on stderr.
refuses() {
  local want=$1
  shift
  run "$@"
  local what=${*@Q}
  if ((status != 2)); then
    miss "$what: exit status $status, not 2 ($err)"
  elif [[ -s $work/stdout ]]; then
    miss "$what: wrote on stdout"
  elif [[ $(wc -l <"$work/stderr") -ne 1 ]]; then
    miss "$what: stderr is not one line: $err"
  elif [[ $err != "frelna-frames: $want" ]]; then
    miss "$what: stderr is '$err', not 'frelna-frames: $want'"
  fi
}
refuses "--count needs a value (try --help)" --count
refuses "--count needs a value (try --help)" --count=
refuses "--out needs a value (try --help)" --out= --count=1
refuses "--sheet needs a value (try --help)" --sheet ''
refuses "--count is given more than once (try --help)" --count 2 --count 3 --out f
refuses "--count is given more than once (try --help)" --count=2 --out f --count=2
refuses "--out is given more than once (try --help)" --out=f --count=1 --out g
refuses "--sheet is given more than once (try --help)" --sheet x.png --sheet=y.png
refuses "--help takes no value (try --help)" --help=yes
refuses "--version takes no value (try --help)" --version=1
refuses "unknown option '--counts=3' (try --help)" --counts=3
refuses "unknown option '-c' (try --help)" -c 3
refuses "unexpected argument 'stray' (try --help)" stray
refuses "unexpected argument '-' (try --help)" -
refuses "--count must be a whole number from 1 to 10000, not '3x'" --count=3x --out f
refuses "--count must be a whole number from 1 to 10000, not '0'" --count=0 --out f
# What was typed is quoted with its control characters spelt out, and the
# bytes that are not UTF-8; UTF-8 stays as it is.
refuses "unknown option '--x\\x1B[31mRED\\n2' (try --help)" $'--x\e[31mRED\n2'
refuses "--count must be a whole number from 1 to 10000, not '\\x1B[2J\\r'" $'--count=\e[2J\r'
refuses "unexpected argument '\\xFF\\u009B\\\\x41 кадр' (try --help)" $'\xff\xc2\x9b\\x41 кадр'
refuses "cannot write 'no\\x1B[31m\\tdir/a.png': No such file or directory" --sheet=$'no\e[31m\tdir/a.png'
refuses "cannot create directory 'a\\nb/c': its parent 'a\\nb' does not exist" --count=1 --out $'a\nb/c'
# Where --out cannot be made.
refuses "cannot create directory 'm/n': its parent 'm' does not exist" --count=1 --out=m/n
refuses "cannot create directory 'm/n/o/': its parent 'm/n' does not exist" --count=1 --out m/n/o/
refuses "cannot use 'plain/sub' as output directory: Not a directory" --count=1 --out=plain/sub
[[ ! -e m && ! -e f && ! -e g && ! -e x.png ]] || miss "a refused command line wrote something"

# --version: the version of the project, that frelna gives too; the first of
# --help and --version wins, as in frelna.
run --version
[[ $status == 0 && $(cat "$work/stdout") == "frelna-frames $version" && -z $err ]] ||
  miss "--version: status $status, stdout '$(cat "$work/stdout")', stderr '$err'"
run --version --help --version
[[ $status == 0 && $(cat "$work/stdout") == "frelna-frames $version" ]] ||
  miss "--version --help: status $status, stdout '$(cat "$work/stdout")'"
run --help --version
[[ $status == 0 && $(head -c 21 "$work/stdout") == "usage: frelna-frames " ]] ||
  miss "--help --version: status $status, stdout '$(head -1 "$work/stdout")'"
status=0
"$tool" --version >/dev/full 2>"$work/stderr" || status=$?
[[ $status == 2 && $(cat "$work/stderr") == "frelna-frames: cannot write to standard output: No space left on device" ]] ||
  miss "--version into a full device: status $status, stderr '$(cat "$work/stderr")'"

((misses == 0)) || fail "$misses of the checks above failed"
echo "frames_options_test: all passed"
