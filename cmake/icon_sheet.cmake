# Writes one SVG that shows the 28 icons side by side, icon n at x = 16 n, for rasterising them
# all at once at one size. Icon 24 shows the drawing of icon 9, as in the icon set.
# Usage: cmake -DICON_DIR=<assets/icons> -DOUTPUT=<sheet.svg> -P icon_sheet.cmake

cmake_minimum_required(VERSION 3.25)

set(icons "")
foreach(n RANGE 27)
    set(drawing ${n})
    if(n EQUAL 24)
        set(drawing 9)
    endif()
    if(drawing LESS 10)
        set(drawing "0${drawing}")
    endif()
    file(READ "${ICON_DIR}/icon_${drawing}.svg" svg)
    string(FIND "${svg}" "<svg " root)
    if(root EQUAL -1)
        message(FATAL_ERROR "icon_${drawing}.svg has no <svg root")
    endif()
    math(EXPR x "${n} * 16")
    math(EXPR after "${root} + 5")
    string(SUBSTRING "${svg}" ${after} -1 rest)
    string(APPEND icons "<svg x=\"${x}\" y=\"0\" ${rest}\n")
endforeach()
file(WRITE "${OUTPUT}"
     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"448\" height=\"16\" viewBox=\"0 0 448 16\">\n"
     "${icons}</svg>\n")
