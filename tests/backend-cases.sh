#!/usr/bin/env bash
# Outside tests of the back end of the driver: the built zqc links gcc-made
# objects with the system's tools through the staged installation, builds a
# library, and, with the fake tools and a fixture prefix, writes the dos
# response file and stack size.
#
# Usage: backend-cases.sh ZQC SOURCE_DIR
set -u
export LC_ALL=C
zqc=$(readlink -f "$1"); src=$(readlink -f "$2")
fake=$src/tests/fake-tools
pass=0; fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

check() { # NAME EXPECTED GOT
    if [ "$2" == "$3" ]; then
        pass=$((pass + 1))
    else
        fail=$((fail + 1))
        echo "FAIL: $1"
        diff <(echo "$2") <(echo "$3") | head -20
    fi
}

cd "$work"
cat > x.c <<'C'
#include <stdio.h>
void zq_Init(int, char **, int);
void zq_End(int);
int main(int argc, char **argv) {
    zq_Init(argc, argv, 0);
    printf("linked through the staged tree\n");
    zq_End(0);
    return 1;
}
C

# Real links for both linux targets; the program runs and prints its line.
gcc -m32 -c x.c -o x.o
got=$("$zqc" -target linux x.o 2>&1; echo "exit $?"; ./x; echo "run $?")
check "linux x86 link" $'exit 0\nlinked through the staged tree\nrun 0' "$got"
gcc -m64 -c x.c -o x64.o
got=$("$zqc" -target linux-x86_64 x64.o -x prog64 2>&1; echo "exit $?"; ./prog64; echo "run $?")
check "linux x86_64 link" $'exit 0\nlinked through the staged tree\nrun 0' "$got"
check "response file removed" "" "$(ls ldopt.tmp 2>/dev/null)"
# An output named like the response file is the program after the link.
got=$("$zqc" -target linux-x86_64 x64.o -x ldopt.tmp 2>&1; echo "exit $?"; ./ldopt.tmp; echo "run $?")
check "output named ldopt.tmp" $'exit 0\nlinked through the staged tree\nrun 0' "$got"
rm -f ldopt.tmp
# An output directory that does not exist stops the link with a message.
got=$("$zqc" -target linux-x86_64 x64.o -x nodir/prog 2>&1; echo "exit $?")
check "response file in a missing directory" $'error 26: File access error, nodir/ldopt.tmp\nexit 1' "$got"

# -R keeps the response file; -v echoes the tool in the 15th column.
got=$("$zqc" -target linux x.o -R -v 2>&1)
check "verbose linking line" "linking:      $(dirname "$zqc")/bin/linux-x86/ld @ldopt.tmp" \
    "$(echo "$got" | grep '^linking:')"
check "verbose response file line" "ld options in 'ldopt.tmp':  -m elf_i386 -o \"x\" -dynamic-linker" \
    "$(echo "$got" | grep '^ld options in' | cut -c1-62)"
check "-R keeps the response file" "ldopt.tmp" "$(ls ldopt.tmp)"
rm -f ldopt.tmp

# -lib builds an archive next to the main module.
got=$("$zqc" -target linux -lib x.o 2>&1; echo "exit $?"; ar t libx.a)
check "-lib archive" $'exit 0\nx.o' "$got"
# A directory in the place of the archive is not removed to make room.
mkdir libdir
got=$("$zqc" -target linux-x86_64 -lib x64.o -x libdir -noobjinfo >/dev/null 2>&1; echo "exit $?"; [ -d libdir ] && echo "kept")
check "-lib onto a directory" $'exit 1\nkept' "$got"
rmdir libdir 2>/dev/null || rm -f libdir

# The dos link with the fake linker and a fixture installation.
mkdir -p pre/lib/dos pre/bin/dos
touch pre/lib/dos/crt0.o
head -c 1024 /dev/zero > hello.o
export LD=$fake/ld FAKE_TOOL_LOG=$work/fake.log
got=$("$zqc" hello.o -prefix pre -t 2048 2>&1; echo "exit $?")
check "dos link" "exit 0" "$got"
lib=pre/lib/dos
expected="-o \"hello.exe\" -T \"$lib/i386go32.x\" -s -L \"$lib\" -L \".\" \"$lib/crt0.o\" \"$lib/zqrt0.o\" \"hello.o\" \"-(\" \"-lzq\" \"-lgcc\" \"-lc\" \"-lm\" \"-)\" "
check "dos response file" "$expected" "$(sed -n '/^response:$/,/^end response$/p' fake.log | sed '1d;$d')"
check "dos stack size at 532" "00 00 20 00" "$(od -An -tx1 -j532 -N4 hello.exe | sed 's/^ //')"
# A linker that ends well without writing the program: the stack size
# cannot be patched in, and the message names the missing file.
rm -f hello.exe
got=$(LD=/bin/true "$zqc" hello.o -prefix pre 2>&1; echo "exit $?")
check "dos link without a program" $'error 26: File access error, hello.exe\nexit 1' "$got"
check "no program made up" "" "$(ls hello.exe 2>/dev/null)"

# A missing start-up object fails the link with exit code 1.
rm -f pre/lib/dos/crt0.o fake.log hello.exe
got=$("$zqc" hello.o -prefix pre 2>&1; echo "exit $?")
check "missing crt0.o" $'error 23: File not found, crt0.o\nexit 1' "$got"
check "linker not run" "" "$(cat fake.log 2>/dev/null)"

# xbox: the linked file goes once cxbe made the image, unless -x named the
# image itself.
mkdir -p pre/lib/xbox && touch pre/lib/xbox/crt0.o
got=$(CXBE=$fake/cxbe "$zqc" -target xbox hello.o -prefix pre -x prog.exe 2>&1; echo "exit $?"; ls prog.* 2>/dev/null)
check "xbox linked file deleted" "exit 0" "$got"
got=$(CXBE=$fake/cxbe "$zqc" -target xbox hello.o -prefix pre -x prog.xbe 2>&1; echo "exit $?"; ls prog.*)
check "xbox image named by -x" $'exit 0\nprog.xbe' "$got"
rm -f prog.* fake.log

# A win32 DLL whose linker ends well without the exports file: the import
# library step names the missing file.
mkdir -p pre/lib/win32 && touch pre/lib/win32/dllcrt2.o pre/lib/win32/crtbegin.o pre/lib/win32/crtend.o
got=$(LD=/bin/true "$zqc" -target win32 -dll hello.o -prefix pre -x foo.dll 2>&1; echo "exit $?")
check "win32 DLL without its .def" $'error 26: File access error, foo.def\nexit 1' "$got"

# The keep options leave exactly the files they promise (fake tools, dos).
touch pre/lib/dos/crt0.o
export AS=$fake/as GCC=$fake/gcc AR=$fake/ar
keep_case() { # OPTIONS EXPECTED-FILES EXPECTED-EXIT
    rm -rf keep && mkdir keep && (
        cd keep && : > a.bas
        "$zqc" $1 a.bas -prefix ../pre > out.txt 2>&1
        echo "exit $?"; ls | grep -v '^out.txt$' | tr '\n' ' '
    )
}
while IFS='|' read -r opts files code; do
    check "keep files of '$opts'" "exit $code"$'\n'"$files" "$(keep_case "$opts")"
done <<'CASES'
-r|a.asm a.bas |0
-rr -gen gcc|a.asm a.bas |0
-c|a.bas a.o |0
-C|a.bas a.exe a.o |0
-R|a.asm a.bas a.exe ldopt.tmp |0
-R -gen gcc|a.bas a.c a.exe ldopt.tmp |0
-RR|a.asm a.bas a.exe |0
-RR -gen gcc|a.asm a.bas a.exe |0
|a.bas a.exe |0
-x a.asm|a.asm a.bas |0
-x a.o|a.bas a.o |0
CASES

# Files beside the source that the run did not write are never replaced or
# removed: the run's own temporaries go elsewhere under the same names, and
# the kept files of -R still take theirs.
own_files_case() { # OPTIONS
    rm -rf keep && mkdir keep && (
        cd keep && : > a.bas
        for f in a.c a.ll a.asm a.o ldopt.tmp; do echo "own $f" > "$f"; done
        "$zqc" $1 a.bas -prefix ../pre > out.txt 2>&1
        echo "exit $?"; ls | grep -v '^out.txt$' | tr '\n' ' '; cat a.c a.ll a.asm a.o ldopt.tmp | tr '\n' ' '
    )
}
own=$'a.asm a.bas a.c a.exe a.ll a.o ldopt.tmp own a.c own a.ll own a.asm own a.o own ldopt.tmp '
for opts in "" "-gen gcc" "-gen llvm"; do
    check "own files kept with '$opts'" $'exit 0\n'"$own" "$(LLC=$fake/llc own_files_case "$opts")"
done
check "-R writes its kept file over one" "typedef" "$(own_files_case "-R -gen gcc" > /dev/null; head -c 7 keep/a.c)"

# An object named on the command line is never overwritten by the object
# a source assembles to.
rm -rf keep && mkdir keep && cd keep
: > a.bas; echo "given object" > a.o
got=$("$zqc" a.bas a.o -prefix ../pre 2>&1 | sed 's/^.*error: /error: /'; echo "exit ${PIPESTATUS[0]}")
check "source object over an input object" $'error: Output file would overwrite an input file, "a.o"\nexit 1' "$got"
check "input object kept" "given object" "$(cat a.o)"
cd "$work"

# -lib for the host target: the compile-time-info member comes first; when
# it cannot be built the archive step fails and the archiver never runs.
rm -f fake.log
got=$("$zqc" -lib hello.o -prefix pre 2>&1; echo "exit $?")
check "-lib with the info member" "exit 0" "$got"
check "archiver arguments" $'tool: ar\narg: -rsc\narg: libhello.a\narg: __zq_ct.inf\narg: hello.o' \
    "$(sed -n '/^tool: ar$/,$p' fake.log)"
check "info member files removed" "" "$(ls __zq_ct.* 2>/dev/null)"
# Files of those names that are not the run's own stay, and the member made
# elsewhere keeps its name in the archive.
rm -f fake.log
echo "own member" > __zq_ct.inf; echo "own source" > __zq_ct.bas
got=$("$zqc" -lib hello.o -prefix pre 2>&1; echo "exit $?"; cat __zq_ct.inf __zq_ct.bas)
check "own info files kept" $'exit 0\nown member\nown source' "$got"
check "info member moved aside" "__zq_ct.inf" \
    "$(sed -n '/^tool: ar$/,$p' fake.log | sed -n 's|^arg: /.*/||p')"
# ... and the archiver gets the member where the assembler made it.
check "info member archived from where it was made" \
    "$(sed -n '/^tool: as$/,/^tool: ar$/p' fake.log | grep -A1 '^arg: -o$' | sed -n 's/^arg: \(.*__zq_ct.inf\)$/\1/p')" \
    "$(sed -n '/^tool: ar$/,$p' fake.log | sed -n 's|^arg: \(/.*/__zq_ct.inf\)$|\1|p')"
rm -f __zq_ct.inf __zq_ct.bas
rm -f fake.log
got=$(FAKE_EXIT_as=1 "$zqc" -lib hello.o -prefix pre 2>&1; echo "exit $?")
check "failed info member" "exit 1" "$got"
check "archiver not run" "" "$(grep '^tool: ar' fake.log)"
# A source named like the info module stops the step, and the file named
# like the member, which the run never made, stays.
rm -rf ctown && mkdir ctown && echo "print 1" > ctown/__zq_ct.bas && echo "own member" > ctown/__zq_ct.inf
got=$(cd ctown && "$zqc" -lib __zq_ct.bas -prefix ../pre 2>&1; echo "exit $?"; cat __zq_ct.inf)
check "info module over a source" $'error: Output file would overwrite an input file, "__zq_ct.bas"\nexit 1\nown member' "$got"

# No derived output replaces an input, whatever names it: the linker's map,
# or the -pp output over a file included into every module.
unset AS GCC AR LD
# With the real tools again: the linker's map is named whole, blanks and all.
got=$("$zqc" -target linux-x86_64 x64.o -x prog64 -map "my map.txt" 2>&1; echo "exit $?"; [ -s "my map.txt" ] && echo "map written")
check "map name with a blank" $'exit 0\nmap written' "$got"

rm -rf ov && mkdir ov && cd ov
: > m.bas
got=$("$zqc" -target linux-x86_64 m.bas -map m.bas 2>&1; echo "exit $?")
check "map over the source" $'error: Output file would overwrite an input file, "m.bas"\nexit 1' "$got"
check "source kept" "" "$(cat m.bas)"
echo "dim x" > m.pp.bas
got=$("$zqc" -target linux-x86_64 -pp m.bas -include m.pp.bas 2>&1; echo "exit $?")
check "-pp output over an -include file" $'error: Output file would overwrite an input file, "m.pp.bas"\nexit 1' "$got"
check "-include file kept" "dim x" "$(cat m.pp.bas)"
# An output that does not reach its file (a full device) is an error naming
# it, and nothing half-written stays behind.
rm -f m.pp.bas && ln -s /dev/full m.pp.bas
echo "print 1" > m.bas
got=$("$zqc" -target linux-x86_64 -pp m.bas 2>&1; echo "exit $?")
check "-pp output to a full device" $'m.bas() error 26: File access error, m.pp.bas\nexit 1' "$got"
check "broken output removed" "" "$(ls m.pp.bas 2>/dev/null)"
# A name that cannot be passed to a tool whole stops the step that needs it.
: > 'q"x.bas'
got=$("$zqc" -target linux 'q"x.bas' 2>&1; echo "exit $?")
check "double quote in a source name" $'error: Double quote in a file or library name, \'q"x.asm\'\nexit 1' "$got"
cd "$work"

# Compile-time info (written when compiling for the host's own target): the
# LLVM text declares exactly as many bytes as its strings hold, so llc takes it.
printf '#inclib "m"\n#libpath "/usr/lib"\nprint 1\n' > ctinfo.bas
got=$("$zqc" -gen llvm -r ctinfo.bas 2>&1; echo "exit $?")
check "ctinfo through llvm" "exit 0" "$got"
check "ctinfo bytes" '@__zqctinf = internal constant [17 x i8] c"\2D\6C\00\6D\00\2D\70\00\2F\75\73\72\2F\6C\69\62\00", section ".zqctinf"' \
    "$(grep '^@__zqctinf = ' ctinfo.ll | tr -d '\r')"
check "llc takes the ctinfo" "ok" "$(llc ctinfo.ll -o ctinfo.s 2>&1 && echo ok)"
# A library path holding backslashes, quotes and bytes above 127 is stored
# byte for byte whichever backend writes the info.
printf '#libpath "/opt/a\\\\b ""q"" \303\251"\nprint 1\n' > ctpath.bas
want=$(printf -- '-p\0/opt/a\\\\b "q" \303\251\0' | od -An -c)
"$zqc" -gen gas -r ctpath.bas > /dev/null 2>&1 && as --32 ctpath.asm -o gas.o
"$zqc" -gen gcc -r ctpath.bas > /dev/null 2>&1 && gcc -m32 -w -c ctpath.c -o gcc.o
"$zqc" -gen llvm -r ctpath.bas > /dev/null 2>&1 && llc -march=x86 -filetype=obj ctpath.ll -o llvm.o
for gen in gas gcc llvm; do
    got=$(objcopy --dump-section .zqctinf=$gen.bin $gen.o /dev/null 2>&1 && od -An -c $gen.bin)
    check "ctinfo path bytes through $gen" "$want" "$got"
done

# A run ended by a signal (a dead pipe, kill, Ctrl-C, a closed terminal)
# leaves nothing of its own: no module output beside the source, no private
# folder, no half-written output; the tool it runs is stopped first, and
# the run ends with the signal itself. Files it did not make stay.
cd "$work"
mkdir -p sigtmp sig
for i in $(seq 1 5000); do echo "x$i = = 1"; done > sig/f.bas
while IFS='|' read -r gen target own; do
    rm -rf sigtmp/* && (cd sig && ls | grep -v '^f.bas$' | xargs rm -f)
    [ -n "$own" ] && echo "own" > "sig/$own"
    got=$(cd sig && TMPDIR=$work/sigtmp "$zqc" -target $target -gen $gen -maxerr inf f.bas | head -1 > /dev/null
          echo "exit ${PIPESTATUS[0]}"; echo $(ls); [ -n "$own" ] && cat "$own"; ls ../sigtmp)
    want="exit 141"$'\n'"$(echo $(printf '%s\n' f.bas $own | sort))"
    [ -n "$own" ] && want+=$'\n'"own"
    check "dead pipe with -gen $gen${own:+ and an own $own}" "$want" "$got"
done <<'CASES'
gas|linux|
gcc|linux-x86_64|
llvm|linux-x86_64|
gas64|linux-x86_64|
gcc|linux-x86_64|f.c
gas|linux|f.asm
CASES

# A tool that takes its time: it writes a part of its output (-o, also
# inside a response file) unless SLOW_QUIET is set, tells its process id
# and waits to be stopped.
cat > slow-tool <<'SH'
#!/bin/sh
out=""; prev=""
for a in "$@"; do
    [ "$prev" = "-o" ] && out=$a
    case $a in @*) out=$(sed -n 's/.*-o "\([^"]*\)".*/\1/p' "${a#@}" | head -n 1) ;; esac
    prev=$a
done
[ -z "$SLOW_QUIET" ] && echo "partial" > "$out"
echo $$ > "$SLOW_PID"
exec sleep 30
SH
chmod +x slow-tool
echo 'print "hi"' > m.bas
# Runs zqc in sig/ with the slow tool in the variable TOOL ("TOOL quiet":
# one that writes nothing), and sends the signal once the tool runs (job
# control on, so SIGINT reaches it). Prints the exit, the files in sig/ and
# what those other than m.bas hold.
signal_case() { # SIGNAL TOOL OPTIONS...
    local sig=$1 tool=${2%% *} quiet=""
    [ "$tool" != "$2" ] && quiet=1
    shift 2
    rm -f slow.pid zqc.pid zqc.rc
    (
        set -m
        cd sig
        env "$tool=$work/slow-tool" SLOW_QUIET=$quiet SLOW_PID=$work/slow.pid TMPDIR=$work/sigtmp \
            "$zqc" "$@" < /dev/null > /dev/null 2>&1 &
        echo $! > "$work/zqc.pid"; wait $!; echo "exit $?" > "$work/zqc.rc"
    ) 2> /dev/null &
    local runner=$!
    for _ in $(seq 400); do [ -s slow.pid ] && break; sleep 0.05; done
    kill -"$sig" "$(cat zqc.pid)"
    wait $runner
    cat zqc.rc
    kill -0 "$(cat slow.pid)" 2> /dev/null && echo "the tool still runs"
    (cd sig && echo $(ls) && for f in $(ls | grep -v '^m.bas$'); do cat "$f"; done); ls sigtmp
}
while IFS='|' read -r sig tool own opts want; do
    rm -rf sig sigtmp/* && mkdir sig && cp m.bas sig/
    for f in $own; do echo "own $f" > "sig/$f"; done
    check "$sig during $tool: $opts${own:+ (own $own)}" "$(printf "$want")" \
        "$(signal_case $sig "$tool" $opts < /dev/null)"
done <<'CASES'
TERM|GCC||-target linux-x86_64 -gen gcc m.bas|exit 143\nm.bas
INT|GCC||-target linux-x86_64 -gen gcc m.bas|exit 130\nm.bas
HUP|GCC||-target linux-x86_64 -gen gcc m.bas|exit 129\nm.bas
TERM|GCC|m.c m.asm|-target linux-x86_64 -gen gcc m.bas|exit 143\nm.asm m.bas m.c\nown m.asm\nown m.c
TERM|LLC||-target linux-x86_64 -gen llvm m.bas|exit 143\nm.bas
TERM|AS||-target linux-x86_64 -c m.bas|exit 143\nm.bas
TERM|GCC|m.o|-target linux-x86_64 -gen gcc -c m.bas|exit 143\nm.bas m.o\nown m.o
TERM|AS quiet|m.o|-target linux-x86_64 -c m.bas|exit 143\nm.bas m.o\nown m.o
TERM|AS|m.o|-target linux-x86_64 -c m.bas|exit 143\nm.bas
TERM|LD||-target linux-x86_64 m.bas -x prog|exit 143\nm.bas
TERM|LD|ldopt.tmp|-target linux-x86_64 m.bas -x prog|exit 143\nldopt.tmp m.bas\nown ldopt.tmp
CASES
# A signal ignored when zqc starts (nohup, a background job) stays ignored.
rm -rf sig sigtmp/* && mkdir sig && cp m.bas sig/
cat > pause-gcc <<SH
#!/bin/sh
sleep 1
exec "$fake/gcc" "\$@"
SH
chmod +x pause-gcc
got=$( (trap '' HUP; cd sig && GCC=$work/pause-gcc TMPDIR=$work/sigtmp exec "$zqc" -gen gcc -rr m.bas < /dev/null) &
       sleep 0.5; kill -HUP $!; wait $!; echo "exit $?"; echo $(ls sig))
check "an ignored SIGHUP stays ignored" $'exit 0\nm.asm m.bas' "$got"

# Intermediate files never take the output's name: -x may name any of them.
rm -rf sig sigtmp/* && mkdir sig && cp m.bas sig/
while IFS='|' read -r gen name; do
    got=$(cd sig && TMPDIR=$work/sigtmp "$zqc" -target linux-x86_64 -gen $gen m.bas -x $name 2>&1; echo "exit $?"
          ./$name; echo $(ls); ls ../sigtmp; rm -f $name)
    check "-gen $gen -x $name" $'exit 0\nhi\n'"$(echo $(printf '%s\n' m.bas $name | sort))" "$got"
done <<'CASES'
gas64|m.o
gas64|m.asm
gcc|m.c
gcc|m.asm
llvm|m.ll
gas64|ldopt.tmp
CASES
# A response file that is there already is another run's: it stays as it
# is, and this run's own goes to its private folder.
echo "another run's" > sig/ldopt.tmp
got=$(cd sig && TMPDIR=$work/sigtmp "$zqc" -target linux-x86_64 m.bas -v 2>&1 |
          sed -n "s|^ld options in '$work/sigtmp/zqc-[^/]*/[0-9]*/ldopt.tmp'.*|private|p"
      ./m; cat ldopt.tmp; ls ../sigtmp)
check "a response file there already" $'private\nhi\nanother run\'s' "$got"

# Runs started at once in one folder (make -j) each build with files of
# their own: every program comes out whole.
rm -rf par && mkdir par && cp m.bas par/
got=$(cd par && for _ in $(seq 20); do
          for n in 1 2 3; do TMPDIR=$work/sigtmp "$zqc" -target linux-x86_64 m.bas -x o$n > /dev/null 2>&1 & done
          wait; for n in 1 2 3; do ./o$n 2>&1; rm -f o$n; done
      done | sort | uniq -c | sed 's/^ *//'; echo $(ls); ls ../sigtmp)
check "three runs at once in one folder" $'60 hi\nm.bas' "$got"

# A source folder that takes no files: the intermediates go to the private
# folder. Permissions do not stop root, so as root zqc runs as nobody.
rm -rf src out && mkdir src out && cp m.bas src/ && chmod 777 out sigtmp && chmod 755 "$work"
as_nobody=()
[ "$(id -u)" = 0 ] && as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
# As nobody, zqc must first build from a folder that does take files.
cp m.bas out/probe.bas
if [ ${#as_nobody[@]} -gt 0 ] &&
    ! TMPDIR=$work/sigtmp "${as_nobody[@]}" "$zqc" -target linux-x86_64 out/probe.bas > /dev/null 2>&1; then
    echo "skipped: a source folder that takes no files (zqc cannot build as the user nobody here)"
else
    rm -f out/probe*
    chmod a-w src
    for gen in gas64 gcc llvm; do
        got=$(TMPDIR=$work/sigtmp "${as_nobody[@]}" "$zqc" -target linux-x86_64 -gen $gen src/m.bas -x out/m 2>&1
              echo "exit $?"; out/m; echo $(ls src out); ls sigtmp; rm -f out/m)
        check "-gen $gen from a source folder that takes no files" $'exit 0\nhi\nout: m src: m.bas' "$got"
    done
    chmod u+w src
fi

echo "$pass passed, $fail failed"
[ $fail -eq 0 ]
