
# A scan over SANE's scanimage, in the lines of the WIA scan script: "PAGE|file|dpi" as soon as
# each page file is complete, then "DONE"; or "ERROR|code|message" with the WIA code of the
# failure. SANE speaks English only in the C locale, which its messages are matched in.
devid='@@DEVID@@'
dir='@@DIR@@'
stamp='@@STAMP@@'
dpi='@@DPI@@'
datatype='@@DATATYPE@@'
# WIA's fallback for a device without a data type; SANE devices choose by their mode alone.
intent='@@INTENT@@'
feeder='@@FEEDER@@'
win='@@WIN@@'
hin='@@HIN@@'

export LC_ALL=C
L() { printf '%s\n' "$1"; }

messages="$dir/scanimage_$stamp.txt"
status_file="$dir/scanimage_$stamp.status"
max_feeder_pages=200

# The WIA code for one of scanimage's messages.
wia_code() {
    case $1 in
        *'Document feeder jammed'*) echo 80210002 ;;
        *'Document feeder out of documents'*) echo 80210003 ;;
        *'Device busy'*) echo 80210006 ;;
        *'Error during device I/O'*) echo 8021000A ;;
        *'Access to resource has been denied'*) echo 8021000D ;;
        *'Scanner cover is open'*) echo 80210016 ;;
        *'open of device'*'failed: Invalid argument'*) echo 80210015 ;;
        *'no SANE devices found'*) echo 80210015 ;;
        *) echo 80004005 ;;
    esac
}

# scanimage's message about the failure, without its name: the one of the failing SANE call or
# device open, else its last one. The test backend's reader process also echoes the signals
# that stop it ("trying to stop scanner", "received signal 13"), which say nothing.
failure_message() {
    own=$(sed -n 's/^scanimage: //p' "$messages" 2>/dev/null |
        grep -v -e '^trying to stop scanner' -e '^received signal')
    printf '%s\n' "$own" | grep -E -m 1 -e '^sane_[a-z_]+: ' -e '^open of device' ||
        printf '%s\n' "$own" | tail -n 1
}

fail() {
    message=$(failure_message)
    message=${message:-scanimage ended with exit status $1}
    L "ERROR|$(wia_code "$message")|$message"
    rm -f -- "$messages" "$status_file"
    exit 0
}

# The scanimage arguments for the device's options, one a line, after a first line that says
# whether the feeder is used (1) or not (0). Only active options are set ("[inactive]" ones are
# fatal to set), the source first, as it decides what else is active. Sources and modes are
# matched on the names the device offers, since backends name them differently.
plan_options() {
    printf '%s\n' "$options" | awk -v feeder="$feeder" -v datatype="$datatype" -v dpi="$dpi" \
        -v win="$win" -v hin="$hin" '
        function pick(name, pattern,    count, values, i) {
            count = split(offered[name], values, "|")
            for (i = 1; i <= count; i++) if (tolower(values[i]) ~ pattern) return values[i]
            return ""
        }
        function pick_gray(    mode) {
            mode = pick("--mode", "^gr[ae]y(scale)?$")
            return mode != "" ? mode : pick("--mode", "gr[ae]y")
        }
        $1 ~ /^-/ && $NF != "[inactive]" {
            line = $0
            sub(/^[ \t]*[^ \t]+[ \t]*/, "", line)
            sub(/[ \t]*\[[^]]*\]$/, "", line)
            offered[$1] = line
            active[$1] = 1
        }
        END {
            feeding = 0
            source = ""
            if ("--source" in active) {
                if (feeder == 1) {
                    source = pick("--source", "feeder")
                    if (source == "") source = pick("--source", "adf|automatic")
                    if (source != "") feeding = 1
                } else {
                    source = pick("--source", "flatbed")
                    if (source == "") source = pick("--source", "normal")
                }
            }
            print feeding
            if (source != "") print "--source=" source
            mode = ""
            depth = ""
            if ("--mode" in active) {
                if (datatype == 3) {
                    mode = pick("--mode", "^colou?r$")
                    if (mode == "") mode = pick("--mode", "colou?r")
                } else if (datatype == 2) {
                    mode = pick_gray()
                } else {
                    mode = pick("--mode", "^(lineart|binary)$")
                    if (mode == "") {
                        mode = pick_gray()
                        if (pick("--depth", "^1$") != "") depth = 1
                    }
                }
            }
            if (mode != "") print "--mode=" mode
            if (depth != "") print "--depth=" depth
            if ("--resolution" in active) print "--resolution=" dpi
            if ("-l" in active) { print "-l"; print "0" }
            if ("-t" in active) { print "-t"; print "0" }
            if (win != "0.00") {
                if ("-x" in active) { print "-x"; print win "in" }
                if ("-y" in active) { print "-y"; print hin "in" }
            }
        }'
}

# scanimage's batch pattern goes through printf: every % of the folder or stamp is doubled.
escape_percent() {
    rest=$1
    escaped=
    while :; do
        case $rest in
            *%*)
                escaped="$escaped${rest%%\%*}%%"
                rest=${rest#*\%}
                ;;
            *) break ;;
        esac
    done
    escaped="$escaped$rest"
}

# The resolution a TIFF file records (XResolution of its first directory, per inch or per
# centimetre), else the one asked for.
tiff_dpi() {
    od -A n -v -t u1 -N 4096 "$1" 2>/dev/null | awk -v fallback="$dpi" '
        function u16(o) { return big ? b[o] * 256 + b[o + 1] : b[o + 1] * 256 + b[o] }
        function u32(o) {
            if (big) return ((b[o] * 256 + b[o + 1]) * 256 + b[o + 2]) * 256 + b[o + 3]
            return ((b[o + 3] * 256 + b[o + 2]) * 256 + b[o + 1]) * 256 + b[o]
        }
        { for (i = 1; i <= NF; i++) b[n++] = $i }
        END {
            if (n >= 8 && b[0] == 77 && b[1] == 77) big = 1
            else if (n >= 8 && b[0] == 73 && b[1] == 73) big = 0
            else { print fallback; exit }
            ifd = u32(4)
            if (ifd + 2 > n) { print fallback; exit }
            entries = u16(ifd)
            unit = 2
            resolution = 0
            for (k = 0; k < entries && ifd + 14 + 12 * k <= n; k++) {
                e = ifd + 2 + 12 * k
                tag = u16(e)
                if (tag == 282 && u16(e + 2) == 5) {
                    at = u32(e + 8)
                    if (at + 8 <= n && u32(at + 4) > 0) resolution = u32(at) / u32(at + 4)
                }
                if (tag == 296) unit = u16(e + 8)
            }
            if (unit == 3) resolution *= 2.54
            if (resolution <= 0 || (unit != 2 && unit != 3)) { print fallback; exit }
            printf "%d\n", int(resolution + 0.5)
        }'
}

# scanimage sometimes hangs after a failed read, once it has written "Batch terminated": it
# gets a few seconds to end on its own and is then ended.
watchdog() {
    grace=15
    while kill -0 "$1" 2>/dev/null; do
        if grep -q 'Batch terminated' "$messages" 2>/dev/null; then
            grace=$((grace - 1))
            if [ "$grace" -le 0 ]; then
                kill -KILL "$1" 2>/dev/null
                return
            fi
        fi
        sleep 0.2
    done
}

if ! command -v scanimage >/dev/null 2>&1; then
    L 'ERROR|80070002|scanimage was not found: install the package sane-utils'
    exit 0
fi

options=$(scanimage "--device-name=$devid" --all-options 2>"$messages") || fail "$?"

set -- "--device-name=$devid"
{
    read -r feeding
    while IFS= read -r argument; do
        set -- "$@" "$argument"
    done
} <<PLAN
$(plan_options)
PLAN

escape_percent "$dir/page_${stamp}_"
if [ "$feeding" = 1 ]; then
    count=$max_feeder_pages
else
    count=1
fi
# Uncompressed TIFF: the page is handed over as scanimage read it, with nothing to compress here
# and nothing to decompress in the application, which takes the resolution from the file too.
set -- "$@" --format=tiff "--batch=${escaped}%03d.tiff" --batch-print "--batch-count=$count"

# scanimage prints each page's file name once the file is complete; the reader turns it into a
# PAGE line at once. Only the reader writes to our output.
{
    scanimage "$@" 2>"$messages" &
    scan_pid=$!
    watchdog "$scan_pid" </dev/null >/dev/null 2>&1 &
    watchdog_pid=$!
    wait "$scan_pid"
    echo "$?" >"$status_file"
    kill "$watchdog_pid" 2>/dev/null
} | {
    pages=0
    while IFS= read -r file; do
        pages=$((pages + 1))
        L "PAGE|$file|$(tiff_dpi "$file")"
    done
    # A page cut short leaves its unfinished file behind.
    rm -f -- "$dir/page_${stamp}_"*.part
    status=$(cat "$status_file" 2>/dev/null)
    if [ "$status" = 0 ]; then
        rm -f -- "$messages" "$status_file"
        L 'DONE'
        exit 0
    fi
    message=$(failure_message)
    # An empty feeder after at least one page is the normal end of a feeder run.
    if [ "$feeding" = 1 ] && [ "$pages" -gt 0 ] &&
        [ "$(wia_code "$message")" = 80210003 ]; then
        rm -f -- "$messages" "$status_file"
        L 'DONE'
        exit 0
    fi
    fail "$status"
}
