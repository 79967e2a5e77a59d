#pragma once
// A page's content after its image: the invisible text layer, then the annotations as vector
// graphics, in the page font's single-byte WinAnsi encoding.

#include <string_view>
#include <vector>

#include "annot/annotation.h"
#include "ocr/ocr_word.h"
#include "pdf/pdf_format.h"

namespace vyk {

// The operators of every word, then of every annotation in drawing order, for a page of
// width × height points.
Bytes build_page_content(const std::vector<OcrWord>& words,
                         const std::vector<Annotation>& annotations, float width, float height);

// The line that scales the page image over the whole page; written first in every stream.
void append_image_placement(Bytes& out, float width, float height);

// The text (UTF-8) as the inside of a PDF literal string in WinAnsi encoding: escapes
// included, "?" for what the encoding cannot hold.
Bytes encode_pdf_text(std::string_view text);

// A rough Helvetica width of the text in units of the font size.
float estimate_text_width(std::string_view text);

}  // namespace vyk
