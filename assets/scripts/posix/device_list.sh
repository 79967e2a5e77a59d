
# The device list over SANE's scanimage, in the lines of the WIA device list: one
# "DEVICE|id|name" line per scanner, then "DONE"; "ERROR|code|message" when the list cannot be
# read. SANE speaks English only in the C locale, which its messages are matched in.
export LC_ALL=C
L() { printf '%s\n' "$1"; }

if ! command -v scanimage >/dev/null 2>&1; then
    L 'ERROR|80070002|scanimage was not found: install the package sane-utils'
    exit 0
fi

# The list goes straight to our output; scanimage's messages are kept for the error line.
exec 3>&1
messages=$(scanimage '--formatted-device-list=DEVICE|%d|%v %m%n' 2>&1 >&3)
status=$?
exec 3>&-

if [ "$status" -ne 0 ]; then
    message=$(printf '%s\n' "$messages" | sed -n 's/^scanimage: //p' | tail -n 1)
    L "ERROR|80004005|${message:-scanimage ended with exit status $status}"
    exit 0
fi
L 'DONE'
