#pragma once
// Running the real PDF readers (qpdf, poppler, mupdf) and openssl over files we wrote.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vyk {

struct CommandResult {
    int exit_code = -1;
    std::string output;  // standard output and standard error together
};

// One argument for the POSIX shell, quoted so that it stays one word and runs nothing.
std::string shell_quote(const std::string& argument);

// Runs the program with these arguments, each passed as it is.
CommandResult run_command(const std::vector<std::string>& argv);

std::vector<std::uint8_t> read_file_bytes(const std::filesystem::path& path);
void write_file_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// An 8-bit RGB picture, as pdftoppm writes it.
struct Rendering {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    std::array<int, 3> at(int x, int y) const {
        std::size_t i = (std::size_t(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// Page `page` (from 1) rendered at 72 dpi, so a point of the page is a pixel.
Rendering render_page(const std::filesystem::path& pdf, int page, const std::string& password = {});
// The same page drawn by mupdf (mutool draw).
Rendering render_page_with_mupdf(const std::filesystem::path& pdf, int page);

}  // namespace vyk
