#pragma once
// Picture files that the journeys add through the open dialog, written by the real codec
// libraries.

#include <filesystem>
#include <string>
#include <vector>

namespace vyk {

// The skew of the crooked page: enough that nobody would call it straight.
inline constexpr float CROOKED_DEGREES = 4.0f;

// A page of text lines turned by CROOKED_DEGREES, as a PNG.
void write_crooked_page(const std::filesystem::path& path);
// A white A4 page at 150 dpi with `lines` printed in large black type, as a PNG.
void write_printed_page(const std::filesystem::path& path, const std::vector<std::string>& lines);

}  // namespace vyk
