#pragma once
// The bytes of a PDF 1.4 file: catalog, page tree, document information, then per page its
// page object, content stream and JPEG image, the optional encryption dictionary, the
// cross-reference table and the trailer.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/encryption.h"
#include "pdf/prepared_page.h"
#include "platform/result.h"

namespace vyk {

// The file's bytes are the pieces one after the other. Every image stream is a piece of its
// own: the page's JPEG buffer itself, or its encryption.
using FilePieces = std::vector<Bytes>;

// Consumes the pages: their images move into the pieces. The title is UTF-8. Fails only when
// encrypting an object fails (RANDOM_FAILURE).
Result<FilePieces> assemble_pdf(std::vector<PreparedPage> pages, std::string_view title,
                                const std::optional<EncryptionState>& encryption);

}  // namespace vyk
