# vyk_embed(<list variable> <file> <symbol>): generates a source that holds the file's bytes as
# `const std::uint8_t <symbol>[]` (with a terminating 0 byte, not counted) and `<symbol>_size`.
function(vyk_embed out_var input symbol)
    set(output ${CMAKE_BINARY_DIR}/generated/${symbol}.cpp)
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DSYMBOL=${symbol}
                -P ${CMAKE_SOURCE_DIR}/cmake/embed.cmake
        DEPENDS ${input} ${CMAKE_SOURCE_DIR}/cmake/embed.cmake
        COMMENT "Embedding ${symbol}"
        VERBATIM)
    set(${out_var} ${${out_var}} ${output} PARENT_SCOPE)
endfunction()
