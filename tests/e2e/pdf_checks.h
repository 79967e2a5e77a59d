#pragma once
// What the readers that share no code with the program (qpdf, poppler, mupdf) say about a PDF
// that a journey saved.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../pdf/pdf_tools.h"

namespace vyk {

// qpdf --check found no error and no warning (its exit status 3 means warnings).
bool qpdf_check_clean(const std::filesystem::path& pdf, const std::string& password = {});

struct PdfPage {
    double width_pt = 0, height_pt = 0;
    bool landscape() const { return width_pt > height_pt; }
};
// Every page's size, as pdfinfo reports it; empty when poppler cannot open the file.
std::vector<PdfPage> pdf_pages(const std::filesystem::path& pdf, const std::string& password = {});

struct PdfImage {
    int page = 0, width = 0, height = 0;
    double x_ppi = 0, y_ppi = 0;
};
// The images of the file (pdfimages -list).
std::vector<PdfImage> pdf_images(const std::filesystem::path& pdf);

// The text layer of one page (from 1) or of all pages (0), as pdftotext reads it.
std::optional<std::string> pdf_text(const std::filesystem::path& pdf, int page = 0,
                                    const std::string& password = {});

// A page rendered by poppler at `dpi`, as grey levels (0 black … 255 white).
struct GreyPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> grey;
    int at(int x, int y) const { return grey[std::size_t(y) * width + x]; }
};
GreyPicture render_grey(const std::filesystem::path& pdf, int page, int dpi);

// The angle (degrees, from the x axis towards the downward y axis) at which the dark rows of
// the picture line up best: near 0 for upright text lines.
double text_line_angle(const GreyPicture& picture);

}  // namespace vyk
