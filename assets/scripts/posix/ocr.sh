# Text recognition with Tesseract, in the line protocol of the Windows OCR script: P|i before
# the words of the i-th file (from 0), W|x|y|w|h|text per recognised word in pixels of that
# file, DONE at the end; ERROR|NOOCR when Tesseract or its model for the language is missing,
# ERROR|message on any other failure.
#
# Pages are recognised by several Tesseract processes at once, one per processor, but their
# answers are written in page order, exactly as one run after the other would write them.
lang='@@LANG@@'
set -- @@FILES@@

# One thread per Tesseract process: the processes share the processors instead.
OMP_THREAD_LIMIT=1
export OMP_THREAD_LIMIT

case $lang in
de-DE) model=deu ;;
en-US) model=eng ;;
fr-FR) model=fra ;;
*) model= ;;
esac
if [ -z "$model" ] || ! command -v tesseract >/dev/null 2>&1 ||
    ! tesseract --list-langs 2>/dev/null | grep -qx "$model"; then
    echo 'ERROR|NOOCR'
    exit 0
fi

if ! work=$(mktemp -d 2>/dev/null); then
    echo 'ERROR|no temporary folder for Tesseract'
    exit 0
fi
pending=
trap 'kill $pending 2>/dev/null; rm -rf "$work"' EXIT
trap 'exit 1' HUP INT TERM

count=$#
index=0
for file in "$@"; do
    eval "file_$index=\$file"
    index=$((index + 1))
done

workers=$(getconf _NPROCESSORS_ONLN 2>/dev/null) || workers=1
[ "$workers" -ge 1 ] 2>/dev/null || workers=1

# Starts Tesseract on the next page that has none yet.
started=0
start_next() {
    eval "file=\$file_$started"
    tesseract "$file" - -l "$model" tsv >"$work/$started.tsv" 2>"$work/$started.err" &
    eval "pid_$started=\$!"
    pending="$pending $!"
    started=$((started + 1))
}

# What Tesseract said about its failure: its last line of complaint, without the closing
# "Error during processing." that it adds to every one.
failure_message() {
    message=$(grep -v -e '^Error during processing\.$' -e '^[[:space:]]*$' "$work/$1.err" | tail -n 1)
    [ -n "$message" ] || message="tesseract ended with status $2"
    printf '%s' "$message" | tr '\r\n' '  '
}

while [ "$started" -lt "$count" ] && [ "$started" -lt "$workers" ]; do
    start_next
done

page=0
while [ "$page" -lt "$count" ]; do
    echo "P|$page"
    eval "pid=\$pid_$page"
    wait "$pid"
    status=$?
    pending=${pending# $pid}
    if [ "$status" -ne 0 ]; then
        echo "ERROR|$(failure_message "$page" "$status")"
        exit 0
    fi
    [ "$started" -lt "$count" ] && start_next
    # Level 5 of Tesseract's TSV is the word level: left, top, width, height, conf, text.
    awk -F '\t' '$1 == 5 && $12 != "" { print "W|" $7 "|" $8 "|" $9 "|" $10 "|" $12 }' \
        "$work/$page.tsv"
    rm -f "$work/$page.tsv" "$work/$page.err"
    page=$((page + 1))
done
echo 'DONE'
