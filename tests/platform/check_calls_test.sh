#!/usr/bin/env bash
# The banned-call check on scratch trees: planted uses in product folders are refused, each
# named by file and line with the way to use instead; what it must let pass (comments,
# strings, member calls, the platform layer's own calls, folders outside the product) passes.
#   check_calls_test.sh <path of scripts/check-calls>
set -uo pipefail
check=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

plant() { # relative path, text
  mkdir -p "$scratch/$(dirname "$1")"
  printf '%s\n' "$2" >"$scratch/$1"
}

# Uses that must be refused.
plant loader/x.cpp '#include <cstdlib>
// A comment may name std::atoi(text) and fopen("a", "r").
int Read(const char* x) { return std::atoi(x); }'
plant link/y.cpp '#include <cstdio>
void Open(const char* p)
{
    std::FILE* f = std::fopen(p, "rb");
    static_cast<void>(f);
}'
plant harvmon/z.h 'inline double Step(const char* t) { return strtod(t, nullptr); }
inline int Fd(const char* p) { return ::open(p, 0); }'
plant ui/w.cpp 'void F() { std::ifstream in("x"); }'
plant dll/exports/v.cpp 'int n = std::stoi(s); int m = sscanf(s, "%d", &n);'
plant scribent/u.cpp 'bool Put(int fd) { return ::write(fd, "x", 1) == 1; }'
plant dll/document/t.cpp 'void* Bind(void* l) { void* s = ::dlsym(l, "OutPutCSV"); dlclose(l); return s; }'

# Uses that must pass.
mkdir -p "$scratch/loader"
cat >"$scratch/loader/clean.cpp" <<'END'
/* std::atoi(x) in a block comment,
   and fopen(p) on its second line */
const char* text = "strtod(x) and ::open(p) in a string // with a slash";
const char* raw = R"(atoi(x)
fopen(p))";
char quote = '"'; int big = 1'000'000; // atoi(x)
char slash = '\''; const char* escaped = "\" atoi(x) \"";
bool Member(File& file) { return file.open("x") && file2->open("y") && QFile::open("z") && file.write("w"); }
void Each() { write(row); }
int ParseLong32Like(const char* t);
END
plant platform/own.cpp 'int Fd(const char* p) { return ::open(p, 0) + ::write(1, p, 1); }
void* Sym(void* l) { return ::dlsym(l, "x"); }
double D(const char* t) { return strtod(t, nullptr); }'
plant tests/loader/t.cpp 'int n = std::atoi(x);'
plant sim/s.cpp 'FILE* f = fopen(p, "r");'

out=$("$check" "$scratch" 2>&1)
status=$?
[ "$status" = 1 ] || fail "the check exited with $status on planted uses, not 1"
expect() { # a line the check must print, from its start to the message's first words
  grep -qF -- "$1" <<<"$out" || fail "no line '$1'"
}
expect "loader/x.cpp:3: atoi is not used here: use ParseLong32"
expect "link/y.cpp:4: fopen is not used here: use OpenFileStream"
expect "harvmon/z.h:1: strtod is not used here: use ParseDouble"
expect "harvmon/z.h:2: ::open is not used here: use OpenRegularFile"
expect "ui/w.cpp:1: ifstream is not used here: use ReadWholeFile"
expect "dll/exports/v.cpp:1: stoi is not used here: use ParseLong32"
expect "dll/exports/v.cpp:1: sscanf is not used here: use the parsers of platform/numbers.h"
expect "scribent/u.cpp:1: ::write is not used here: use WriteAll"
expect "dll/document/t.cpp:1: dlsym is not used here: use LibrarySymbol and FreeLibrary"
expect "dll/document/t.cpp:1: dlclose is not used here: use LibrarySymbol and FreeLibrary"
lines=$(grep -c . <<<"$out")
[ "$lines" = 10 ] || fail "the check printed $lines lines, not the 10 planted uses"

# Without the planted uses the same tree passes, quietly.
rm "$scratch/loader/x.cpp" "$scratch/link/y.cpp" "$scratch/harvmon/z.h" "$scratch/ui/w.cpp" "$scratch/dll/exports/v.cpp" \
  "$scratch/scribent/u.cpp" "$scratch/dll/document/t.cpp"
out2=$("$check" "$scratch" 2>&1)
status=$?
[ "$status" = 0 ] || fail "the check exited with $status on a tree without banned calls: $out2"
[ -z "$out2" ] || fail "the check printed on a tree without banned calls: $out2"

if [ "$failures" != 0 ]; then
  echo "-- what the check printed on the planted tree:"
  echo "$out"
  exit 1
fi
echo "the check refused each planted use by its file and line, and passed the rest"
