#pragma once
// The bytes of a PDF 1.4 file: catalog, page tree, document information, then per page its
// page object, content stream and JPEG image, the optional encryption dictionary, the
// cross-reference table and the trailer.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "pdf/encryption.h"
#include "pdf/prepared_page.h"

// Consumes the pages: each image is released once it is in the file. The title is UTF-8.
// Fails only when encrypting an object fails (RANDOM_FAILURE).
std::variant<Bytes, std::string> assemble_pdf(std::vector<PreparedPage> pages,
                                              std::string_view title,
                                              const std::optional<EncryptionState>& encryption);
