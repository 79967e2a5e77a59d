/*
 * Runs the command-line PDF tools and turns their printed or written output into values a test can
 * compare. Most functions build an argument list, add the password where one is given, run the
 * tool and parse its text; rendering goes through a PGM file on disk instead. Failure shows in the
 * result: false, an empty list or picture, or no text. The angle search then works on a rendered
 * picture alone.
 */
#include "pdf_checks.h"

#include <cmath>
#include <map>
#include <numbers>
#include <sstream>

namespace vyk {

namespace fs = std::filesystem;

namespace {
// The option goes right behind the program name: {"qpdf", "--check", f} becomes {"qpdf",
// "--password=x", "--check", f}. An empty password adds nothing.
std::vector<std::string> with_password(std::vector<std::string> argv, const std::string& option,
                                       const std::string& password) {
    if (!password.empty()) argv.insert(argv.begin() + 1, option + password);
    return argv;
}
}  // namespace

bool qpdf_check_clean(const fs::path& pdf, const std::string& password) {
    return run_command(with_password({"qpdf", "--check", pdf.string()}, "--password=", password))
               .exit_code == 0;
}

std::vector<PdfPage> pdf_pages(const fs::path& pdf, const std::string& password) {
    // pdfinfo lists sizes page by page only when given a range; 9999 stands for "to the last
    // page".
    std::vector<std::string> argv{"pdfinfo", "-f", "1", "-l", "9999"};
    if (!password.empty()) argv.insert(argv.end(), {"-upw", password});
    argv.push_back(pdf.string());
    const CommandResult run = run_command(argv);
    std::vector<PdfPage> pages;
    if (run.exit_code != 0) return pages;
    // "Page    1 size: 595.44 x 841.68 pts (A4)"
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        // The blank after "Page" keeps out the "Pages:" total, and " size:" the rotation lines.
        if (!line.starts_with("Page ") || line.find(" size:") == std::string::npos) continue;
        std::istringstream words(line.substr(line.find(" size:") + 6));
        PdfPage page;
        std::string by;
        words >> page.width_pt >> by >> page.height_pt;
        pages.push_back(page);
    }
    return pages;
}

std::vector<PdfImage> pdf_images(const fs::path& pdf) {
    const CommandResult run = run_command({"pdfimages", "-list", pdf.string()});
    std::vector<PdfImage> images;
    std::istringstream lines(run.output);
    std::string line;
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    for (int header = 0; header < 2 && std::getline(lines, line); ++header) {
    }
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        PdfImage image;
        std::string skip;
        fields >> image.page >> skip >> skip >> image.width >> image.height;
        // Skips the seven columns from color to ID.
        for (int i = 0; i < 7; ++i)
            fields >> skip;
        fields >> image.x_ppi >> image.y_ppi;
        // A line with too few or unreadable fields leaves the stream failed and is dropped.
        if (fields) images.push_back(image);
    }
    return images;
}

std::optional<std::string> pdf_text(const fs::path& pdf, int page, const std::string& password) {
    std::vector<std::string> argv{"pdftotext", "-q"};
    if (page > 0) argv.insert(argv.end(), {"-f", std::to_string(page), "-l", std::to_string(page)});
    if (!password.empty()) argv.insert(argv.end(), {"-upw", password});
    argv.insert(argv.end(), {pdf.string(), "-"});
    const CommandResult run = run_command(argv);
    // No value means the tool failed; a page without words still gives a string.
    if (run.exit_code != 0) return std::nullopt;
    return run.output;
}

// Writes grey.pgm beside the PDF, so a later call for the same folder replaces it. -singlefile
// keeps the page number out of the name.
GreyPicture render_grey(const fs::path& pdf, int page, int dpi) {
    const fs::path prefix = pdf.parent_path() / "grey";
    run_command({"pdftoppm", "-gray", "-r", std::to_string(dpi), "-f", std::to_string(page), "-l",
                 std::to_string(page), "-singlefile", pdf.string(), prefix.string()});
    const std::vector<std::uint8_t> pgm = read_file_bytes(prefix.string() + ".pgm");
    GreyPicture picture;
    std::istringstream header(
        std::string(pgm.begin(), pgm.begin() + std::min<std::size_t>(pgm.size(), 64)));
    std::string magic;
    int max = 0;
    header >> magic >> picture.width >> picture.height >> max;
    if (magic != "P5" || max != 255) return {};
    // One whitespace byte parts the header from the pixels. For "P5\n827 1169\n255\n" the read
    // stops at 15, so the pixels start at 16.
    const std::size_t start = std::size_t(header.tellg()) + 1;
    picture.grey.assign(pgm.begin() + std::ptrdiff_t(start), pgm.end());
    if (picture.grey.size() != std::size_t(picture.width) * picture.height) return {};
    return picture;
}

double text_line_angle(const GreyPicture& picture) {
    std::vector<std::pair<int, int>> ink;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.at(x, y) < 128) ink.push_back({x, y});
    // Starting below zero lets the first angle win even without ink, so a blank picture gives -10.
    double best_angle = 0, best_score = -1;
    // Dark pixels gathered along lines of each slope: text lines give the sharpest profile
    // (the largest sum of squared line counts) at their own angle.
    for (double angle = -10; angle <= 10.001; angle += 0.25) {
        const double slope = std::tan(angle * std::numbers::pi / 180);
        std::map<int, double> rows;
        // Each pixel is slid along the slope to x = 0. At 4 degrees (slope 0.07), (100, 57) lands
        // in row 50, together with (0, 50).
        for (auto [x, y] : ink)
            rows[int(std::lround(y - x * slope))] += 1;
        // Squaring rewards gathering: ten pixels in one row score 100, split five and five only
        // 50.
        double score = 0;
        for (const auto& [row, count] : rows)
            score += count * count;
        if (score > best_score) best_score = score, best_angle = angle;
    }
    return best_angle;
}

}  // namespace vyk
