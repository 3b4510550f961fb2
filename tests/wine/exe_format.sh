#!/usr/bin/env bash
# Checks the game program's file format: a PE32 GUI program for Intel 80386
# that imports nothing but Windows' own system DLLs (winmm.dll among them,
# for the sound), so it runs from any folder without companions.
set -uo pipefail
objdump=$1
exe=$2
passed=0
failed=0
check() {
  if [ "$1" -eq 0 ]; then echo "ok - $2"; passed=$((passed + 1));
  else echo "FAILED - $2"; failed=$((failed + 1)); fi
}

header=$("$objdump" -f "$exe")
private=$("$objdump" -p "$exe")
grep -q 'file format pei-i386' <<<"$header"; check $? "PE image for i386"
grep -q 'architecture: i386' <<<"$header"; check $? "Intel 80386 code"
grep -Eq '^Magic[[:space:]]+010b[[:space:]]+\(PE32\)' <<<"$private"; check $? "PE32, not PE32+"
grep -Eq '^Subsystem[[:space:]]+00000002' <<<"$private"; check $? "Windows GUI subsystem"

system='^(kernel32|user32|gdi32|advapi32|msvcrt|shell32|comctl32|comdlg32|winmm|ole32|oleaut32|version|ntdll|ws2_32)\.dll$'
dlls=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$private")
[ -n "$dlls" ]; check $? "the import table is readable"
for dll in $dlls; do
  tr 'A-Z' 'a-z' <<<"$dll" | grep -Eq "$system"; check $? "imports only system DLLs: $dll"
done
# The sound goes out through the multimedia wave output.
grep -qix 'winmm.dll' <<<"$dlls"; check $? "imports winmm.dll for the wave output"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
