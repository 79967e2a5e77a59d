// Whole saves through export_pdf, read back by qpdf, poppler and mupdf.

#include <gtest/gtest.h>

#include <regex>

#include "pdf/export_pdf.h"
#include "pdf_tools.h"
#include "raster/codecs.h"
#include "raster/jpeg_strips.h"
#include "support/error_of.h"
#include "support/temp_dir.h"

namespace vyk {

namespace {
namespace fs = std::filesystem;

// The value fills every sample, alpha included, so a value below 255 also makes an alpha format
// translucent.
SharedImage blank(PixelFormat format, std::uint32_t width, std::uint32_t height,
                  std::uint8_t value = 255) {
    auto image = std::make_shared<PageImage>(PageImage{format, width, height, {}});
    image->samples.assign(image->byte_count(), value);
    return image;
}

Annotation annotation(AnnotationKind kind, std::vector<Point> points, float width, Rgb color,
                      std::string text = {}) {
    return Annotation{kind, std::move(points), std::move(text), width, color};
}

// A 300 × 400 point page with one annotation of every kind: a blue pen line across the
// middle, the words "Vertraulich Rechnung" near the top and a redaction at the lower right.
JobPage annotated_page() {
    // At 72 dots per inch one pixel is one point, so the fractions give pixel positions directly:
    // the pen line lies at y = 200 from x = 30 to 270. The redaction names its lower right corner
    // first and covers x 180 to 240 and y 280 to 360, clear of the other annotations.
    return JobPage{
        blank(PixelFormat::Rgb8, 300, 400),
        72,
        {annotation(AnnotationKind::Pen, {{0.1f, 0.5f}, {0.5f, 0.5f}, {0.9f, 0.5f}}, 0.01f,
                    {37, 99, 235}),
         annotation(AnnotationKind::Highlighter, {{0.1f, 0.3f}, {0.4f, 0.3f}}, 0.034f,
                    {250, 204, 21}),
         annotation(AnnotationKind::Arrow, {{0.1f, 0.6f}, {0.3f, 0.65f}}, 0.005f, {22, 163, 74}),
         annotation(AnnotationKind::Rectangle, {{0.5f, 0.55f}, {0.9f, 0.65f}}, 0.005f,
                    {220, 38, 38}),
         annotation(AnnotationKind::Ellipse, {{0.1f, 0.7f}, {0.4f, 0.9f}}, 0.005f, {249, 115, 22}),
         annotation(AnnotationKind::Text, {{0.1f, 0.1f}}, 0.05f, {24, 24, 27},
                    "Vertraulich Rechnung"),
         annotation(AnnotationKind::Redaction, {{0.8f, 0.9f}, {0.6f, 0.7f}}, 0, {0, 0, 0})}};
}

// A flat grey passes through JPEG unchanged, so a rendering can be compared exactly with 128.
JobPage gray_page() {
    return JobPage{blank(PixelFormat::Gray8, 200, 100, 128), 72, {}};
}

// The path is kept beside the result because tests look at the file whether or not the save
// succeeded.
struct Saved {
    fs::path path;
    Result<ExportSuccess> result;
};

// GoogleTest builds a new fixture for each test, so each one has its own dir_ and sees only the
// files it made.
class ExportPdf : public ::testing::Test {
  protected:
    // The name may contain a subfolder, which is not created here. Saving twice under one name
    // replaces the file, as the quality test does in its loop.
    Saved save(const std::vector<JobPage>& pages, const std::optional<std::string>& password = {},
               const std::string& name = "Dokument.pdf", std::uint8_t quality = 85) {
        fs::path path = dir_ / name;
        return {path, export_pdf(pages, quality, std::nullopt, password, path)};
    }

    // The raw bytes of the file, for searching PDF syntax. In an encrypted file, strings and
    // streams are ciphertext, so tests look there through the readers instead.
    std::string file_text(const fs::path& path) {
        auto bytes = read_file_bytes(path);
        return std::string(bytes.begin(), bytes.end());
    }

    // The order of a directory listing is unspecified, so callers compare it only where a single
    // file is expected. A temporary file left behind by a save would show up here.
    std::vector<fs::path> files_in_folder() {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(dir_.path())) {
            files.push_back(entry.path().filename());
        }
        return files;
    }

    TempDir dir_;
};

void expect_success(const Saved& saved) {
    // A failed ASSERT leaves only this helper, before value() is reached; the calling test goes
    // on.
    ASSERT_TRUE(saved.result.has_value()) << saved.result.error();
    EXPECT_EQ(saved.result.value().ocr_warning, std::nullopt);
}

// qpdf reads every object and decodes every stream; exit 3 (warnings) counts as a failure.
void expect_qpdf_clean(const fs::path& path, const std::string& password = {}) {
    std::vector<std::string> argv = {"qpdf", "--check"};
    if (!password.empty()) argv.push_back("--password=" + password);
    argv.push_back(path.string());
    CommandResult check = run_command(argv);
    EXPECT_EQ(check.exit_code, 0) << check.output;
    // The exit code and the message are both required, so a run that ended early without complaint
    // does not pass.
    EXPECT_NE(check.output.find("No syntax or stream encoding errors found"), std::string::npos)
        << check.output;
}

std::string pdftotext(const fs::path& path, const std::string& password = {}) {
    std::vector<std::string> argv = {"pdftotext"};
    if (!password.empty()) argv.insert(argv.end(), {"-upw", password});
    // The dash sends the text to standard output, where run.output picks it up.
    argv.insert(argv.end(), {path.string(), "-"});
    CommandResult run = run_command(argv);
    EXPECT_EQ(run.exit_code, 0) << run.output;
    return run.output;
}

// The pixels a reader draws: black where the redaction was, blue on the pen line, the page
// white where nothing was drawn.
void expect_drawn_annotations(const Rendering& page) {
    // The size must match before single pixels are read at fixed positions.
    ASSERT_EQ(page.width, 300);
    ASSERT_EQ(page.height, 400);
    // The middle of the redaction and two points five pixels inside opposite corners. The limit of
    // 60 for the three channels together leaves room for JPEG noise near the edges.
    for (auto [x, y] : {std::pair{185, 285}, {210, 320}, {235, 355}}) {
        auto [r, g, b] = page.at(x, y);
        EXPECT_LT(r + g + b, 60) << "redaction at " << x << "," << y;
    }
    // The line is 0.01 * 300 = 3 points thick and covers this pixel. Its blue exceeds its red by
    // 198, so a margin of 60 tolerates softened edges but not white or grey.
    auto [r, g, b] = page.at(150, 200);
    EXPECT_GT(b, r + 60) << "pen stroke";
    // To the right of the text and above all other annotations.
    auto [wr, wg, wb] = page.at(250, 40);
    EXPECT_GT(wr + wg + wb, 3 * 240) << "blank page";
}

TEST_F(ExportPdf, PlainFileReadsBackEverywhere) {
    Saved saved = save({annotated_page(), gray_page()});
    expect_success(saved);
    // Nothing but the finished file remains in the folder.
    EXPECT_EQ(files_in_folder(), std::vector<fs::path>{"Dokument.pdf"});
    expect_qpdf_clean(saved.path);
    EXPECT_NE(pdftotext(saved.path).find("Vertraulich Rechnung"), std::string::npos);
    expect_drawn_annotations(render_page(saved.path, 1));
    // Page numbers start at 1, so this is the grey page.
    EXPECT_EQ(render_page(saved.path, 2).at(10, 10), (std::array<int, 3>{128, 128, 128}));

    std::string file = file_text(saved.path);
    // A grey page is stored with one channel, not widened to RGB.
    EXPECT_NE(file.find("/Width 200 /Height 100 /ColorSpace /DeviceGray"), std::string::npos);
    EXPECT_EQ(file.find("/Encrypt"), std::string::npos);
}

TEST_F(ExportPdf, EncryptedFileOpensOnlyWithThePassword) {
    Saved saved = save({annotated_page(), gray_page()}, "geheim");
    expect_success(saved);
    expect_qpdf_clean(saved.path, "geheim");

    CommandResult shown =
        run_command({"qpdf", "--show-encryption", "--password=geheim", saved.path.string()});
    EXPECT_EQ(shown.exit_code, 0) << shown.output;
    // Revision 4 with AESv2 is 128-bit AES. The permission value -4 has every bit set except the
    // lowest two, which are reserved, so nothing is forbidden to whoever opens the file.
    for (const char* line : {"R = 4", "P = -4", "stream encryption method: AESv2",
                             "string encryption method: AESv2"}) {
        EXPECT_NE(shown.output.find(line), std::string::npos) << shown.output;
    }

    EXPECT_NE(pdftotext(saved.path, "geheim").find("Vertraulich Rechnung"), std::string::npos);
    expect_drawn_annotations(render_page(saved.path, 1, "geheim"));
    // Only the exit code matters here, as the pixels were already checked through render_page.
    CommandResult mupdf = run_command({"mutool", "draw", "-p", "geheim", "-o",
                                       (dir_ / "page.png").string(), saved.path.string(), "1"});
    EXPECT_EQ(mupdf.exit_code, 0) << mupdf.output;

    // A wrong password, or none, is refused by every reader.
    for (const std::string& wrong : {std::string("falsch"), std::string()}) {
        CommandResult qpdf =
            run_command({"qpdf", "--check", "--password=" + wrong, saved.path.string()});
        // qpdf exits with 2 for errors and 3 for warnings, so this tells a refusal from a damaged
        // file.
        EXPECT_EQ(qpdf.exit_code, 2) << qpdf.output;
        EXPECT_NE(qpdf.output.find("invalid password"), std::string::npos) << qpdf.output;
        CommandResult poppler = run_command({"pdftotext", "-upw", wrong, saved.path.string(), "-"});
        EXPECT_NE(poppler.exit_code, 0) << poppler.output;
        // A failing reader must not have printed any of the text before it stopped.
        EXPECT_EQ(poppler.output.find("Vertraulich"), std::string::npos);
        CommandResult mutool = run_command({"mutool", "draw", "-p", wrong, "-o",
                                            (dir_ / "wrong.png").string(), saved.path.string()});
        EXPECT_NE(mutool.exit_code, 0) << mutool.output;
    }
}

TEST_F(ExportPdf, WesternEuropeanPasswordOpens) {
    // "Bär" typed as UTF-8 reaches the file as its Latin-1 bytes.
    Saved saved = save({gray_page()}, "B\xC3\xA4r");
    expect_success(saved);
    expect_qpdf_clean(saved.path, "B\xC3\xA4r");
    // pdftotext gets the single byte 0xE4 for the umlaut, while qpdf above gets its two UTF-8
    // bytes; both must open the same file.
    CommandResult poppler = run_command({"pdftotext", "-upw", "B\xE4r", saved.path.string(), "-"});
    EXPECT_EQ(poppler.exit_code, 0) << poppler.output;
}

TEST_F(ExportPdf, EmptyPasswordMeansNoEncryption) {
    // An optional holding an empty string is treated like no password at all.
    Saved saved = save({gray_page()}, "");
    expect_success(saved);
    EXPECT_EQ(file_text(saved.path).find("/Encrypt"), std::string::npos);
    expect_qpdf_clean(saved.path);
}

TEST_F(ExportPdf, TitleIsTheFileStem) {
    // Parentheses are escaped as in any PDF string. A name that is only ".pdf" counts as a stem,
    // since a leading dot starts no extension, and of "a.b.pdf" only the last extension is
    // removed.
    struct Case {
        const char* name;
        const char* title;
    } cases[] = {{"Rechnung (Kopie) M\xC3\xA4rz.pdf", "/Title (Rechnung \\(Kopie\\) Mrz)"},
                 {".pdf", "/Title (.pdf)"},
                 {"a.b.pdf", "/Title (a.b)"}};
    for (const Case& c : cases) {
        Saved saved = save({gray_page()}, std::nullopt, c.name);
        expect_success(saved);
        EXPECT_NE(file_text(saved.path).find(c.title), std::string::npos) << c.name;
    }
    CommandResult info = run_command({"pdfinfo", (dir_ / "a.b.pdf").string()});
    EXPECT_NE(info.output.find("Title:           a.b\n"), std::string::npos) << info.output;
}

// An encrypted title is a text string in UTF-16BE with its byte-order mark, so that readers
// show every character of it (as PDFDocEncoding its UTF-8 bytes would read as "PrÃ¼fung").
TEST_F(ExportPdf, EncryptedTitleReadsAsWritten) {
    // The literal is split because f is a hexadecimal digit: written in one piece, \xBC would
    // swallow the f of "fung".
    const std::string title =
        "Pr\xC3\xBC"
        "fung \xE2\x82\xAC \xF0\x9F\x98\x80";
    Saved saved = save({gray_page()}, "geheim", title + ".pdf");
    expect_success(saved);
    CommandResult info = run_command({"pdfinfo", "-upw", "geheim", saved.path.string()});
    EXPECT_NE(info.output.find("Title:           " + title + "\n"), std::string::npos)
        << info.output;
    // Object 3 is the information dictionary in the files written here, so this check depends on
    // the object numbering. The surrogate pair comes from U+1F600 - 0x10000 = 0xF600, whose upper
    // ten bits give d83d and lower ten de00.
    CommandResult qpdf =
        run_command({"qpdf", "--password=geheim", "--show-object=3", saved.path.string()});
    // U+FEFF, then P r ü f u n g, blank, €, blank, and 😀 as its surrogate pair.
    EXPECT_NE(qpdf.output.find("/Title <feff0050007200fc00660075006e0067002020ac0020d83dde00>"),
              std::string::npos)
        << qpdf.output;
}

TEST_F(ExportPdf, PagesKeepTheirOrderAndFormats) {
    // Prepared at once on many cores, written in document order.
    std::vector<JobPage> pages;
    // Each page has its own width, 10 to 120, so a page in the wrong place is noticed.
    for (std::uint32_t i = 1; i <= 12; ++i) {
        PixelFormat format = i % 3 == 0   ? PixelFormat::Rgba8
                             : i % 3 == 1 ? PixelFormat::GrayAlpha8
                                          : PixelFormat::Rgb8;
        pages.push_back({blank(format, 10 * i, 20, 90), 72, {}});
    }
    Saved saved = save(pages);
    expect_success(saved);
    expect_qpdf_clean(saved.path);

    CommandResult info = run_command({"pdfinfo", "-f", "1", "-l", "12", saved.path.string()});
    std::string file = file_text(saved.path);
    for (std::uint32_t i = 1; i <= 12; ++i) {
        // pdfinfo pads its columns, hence the repeated blanks. The page number and width stand on
        // one line, which is what proves the order.
        std::regex page_line("Page +" + std::to_string(i) + " size: +" + std::to_string(10 * i) +
                             " x 20 pts");
        EXPECT_TRUE(std::regex_search(info.output, page_line)) << info.output;
        // Grey with alpha stays grey here because the page has no redaction; burn_in_redactions
        // would have made it RGB.
        std::string space = i % 3 == 1 ? "/DeviceGray" : "/DeviceRGB";
        EXPECT_NE(
            file.find("/Width " + std::to_string(10 * i) + " /Height 20 /ColorSpace " + space),
            std::string::npos);
    }
}

// The image streams of the file, in file order.
std::vector<std::vector<std::uint8_t>> image_streams(const std::string& file) {
    // The end of each stream is taken from its /Length, since JPEG data can hold any bytes. This
    // works on plain files only: under encryption the stream would be ciphertext with its
    // initialisation vector in front.
    std::vector<std::vector<std::uint8_t>> streams;
    std::regex stream(R"(/Filter /DCTDecode /Length (\d+) >>\nstream\n)");
    for (auto m = std::sregex_iterator(file.begin(), file.end(), stream);
         m != std::sregex_iterator(); ++m) {
        auto start = file.begin() + std::ptrdiff_t(m->position() + m->length());
        streams.emplace_back(start, start + std::ptrdiff_t(std::stoul((*m)[1])));
    }
    return streams;
}

std::vector<std::uint8_t> first_jpeg(const std::string& file) {
    auto streams = image_streams(file);
    EXPECT_FALSE(streams.empty());
    // EXPECT does not stop the function, so the empty case is handled before front() could be
    // called on nothing.
    return streams.empty() ? std::vector<std::uint8_t>{} : streams.front();
}

// A smooth picture, large enough that its JPEG is encoded in several strips.
SharedImage gradient(PixelFormat format, std::uint32_t width, std::uint32_t height) {
    PageImage rgb{PixelFormat::Rgb8, width, height, {}};
    rgb.samples.resize(rgb.byte_count());
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            // The cast makes the index a size_t before the multiplication, so it cannot wrap at 32
            // bits.
            std::uint8_t* p = &rgb.samples[(std::size_t(y) * width + x) * 3];
            // Red grows to the right, green downwards and blue along the diagonal, so swapped
            // channels or misplaced strips change the picture. At width 1000 the last column gives
            // 999 * 255 / 1000 = 254.
            p[0] = std::uint8_t(x * 255 / width);
            p[1] = std::uint8_t(y * 255 / height);
            p[2] = std::uint8_t((x + y) * 255 / (width + height));
        }
    }
    // Any format other than Rgb8 gives the Rgba16 version of the same picture.
    if (format == PixelFormat::Rgb8) return std::make_shared<PageImage>(std::move(rgb));
    // Rgba16: every 8-bit sample widened exactly, alpha opaque.
    PageImage wide{PixelFormat::Rgba16, width, height, {}};
    wide.samples.resize(wide.byte_count());
    auto* out = reinterpret_cast<std::uint16_t*>(wide.samples.data());
    for (std::size_t i = 0; i < std::size_t(width) * height; ++i) {
        // Multiplying by 257 repeats the byte: 200 becomes 51400, or 0xC8C8, and 255 becomes
        // 65535. Narrowing back to eight bits therefore gives the original sample, which the byte
        // comparison of the two pages relies on.
        for (int c = 0; c < 3; ++c)
            out[i * 4 + c] = std::uint16_t(rgb.samples[i * 3 + c] * 257);
        out[i * 4 + 3] = 65535;
    }
    return std::make_shared<PageImage>(std::move(wide));
}

// How far a reader's drawing of a page lies from the page's own pixels: the mean and the
// largest difference of a sample.
std::pair<double, int> difference(const Rendering& drawn, const PageImage& rgb8) {
    EXPECT_EQ(drawn.width, int(rgb8.width));
    EXPECT_EQ(drawn.height, int(rgb8.height));
    // The size checks above do not return, so this keeps the loop inside both buffers. The values
    // 255 and 255 make the caller's limits fail as well.
    if (drawn.rgb.size() != rgb8.samples.size()) return {255, 255};
    double sum = 0;
    int largest = 0;
    for (std::size_t i = 0; i < drawn.rgb.size(); ++i) {
        int d = std::abs(int(drawn.rgb[i]) - int(rgb8.samples[i]));
        sum += d;
        largest = std::max(largest, d);
    }
    return {sum / double(drawn.rgb.size()), largest};
}

TEST_F(ExportPdf, PagesEncodedInStripsReadBackAsTheirPixels) {
    SharedImage rgb = gradient(PixelFormat::Rgb8, 1000, 1200);
    SharedImage wide = gradient(PixelFormat::Rgba16, 1000, 1200);
    // With fewer strips the test would pass without covering the joins between them.
    ASSERT_GT(plan_jpeg_strips(1000, 1200).count, 2u);
    for (const std::string& password : {std::string(), std::string("geheim")}) {
        SCOPED_TRACE(password);
        Saved saved = save({{rgb, 72, {}}, {wide, 72, {}}}, password);
        expect_success(saved);
        expect_qpdf_clean(saved.path, password);
        if (password.empty()) {
            // A page converted strip by strip gives the very bytes of the converted page.
            auto streams = image_streams(file_text(saved.path));
            ASSERT_EQ(streams.size(), 2u);
            // Both pages must equal the JPEG of the Rgb8 picture, the second one although it
            // started as 16-bit samples with alpha. Only the plain file can be compared this way.
            EXPECT_EQ(streams[0], encode_jpeg(*rgb, 85).value());
            EXPECT_EQ(streams[1], encode_jpeg(*rgb, 85).value());
            for (int page : {1, 2}) {
                auto [mean, largest] = difference(render_page_with_mupdf(saved.path, page), *rgb);
                // JPEG is lossy and readers round differently, so small errors are allowed. A
                // shifted or broken strip would exceed the mean or the largest difference.
                EXPECT_LT(mean, 2.0) << "mupdf, page " << page;
                EXPECT_LE(largest, 24) << "mupdf, page " << page;
            }
        }
        for (int page : {1, 2}) {
            // Unlike the mupdf check, this one runs for the encrypted file too.
            auto [mean, largest] = difference(render_page(saved.path, page, password), *rgb);
            EXPECT_LT(mean, 2.0) << "poppler, page " << page;
            EXPECT_LE(largest, 24) << "poppler, page " << page;
        }
    }
}

TEST_F(ExportPdf, QualityIsHeldBetweenOneAndHundred) {
    JobPage page{blank(PixelFormat::Gray8, 64, 64, 77), 72, {}};
    // Quality 0 is raised to 1 and 250 lowered to 100, while 85 passes as it is. All three fit in
    // the eight bits of the parameter.
    for (auto [asked, used] : {std::pair{0, 1}, {250, 100}, {85, 85}}) {
        Saved saved = save({page}, std::nullopt, "q.pdf", std::uint8_t(asked));
        expect_success(saved);
        // Encoding directly at the quality expected to be used must give the same bytes as the
        // saved page.
        auto expected = encode_jpeg(*page.image, used).value();
        EXPECT_EQ(first_jpeg(file_text(saved.path)), expected) << asked;
    }
}

TEST_F(ExportPdf, RefusedPageWritesNothing) {
    fs::path path = dir_ / "Dokument.pdf";
    write_file_bytes(path, {'o', 'l', 'd'});
    // Wider than JPEG allows; the other pages are fine.
    Saved saved = save({gray_page(), {blank(PixelFormat::Gray8, 70000, 1), 72, {}}, gray_page()});
    ASSERT_FALSE(saved.result.has_value());
    EXPECT_FALSE(error_of(saved.result).empty());
    // The earlier file keeps its content and, as the next check shows, no partial file lies beside
    // it.
    EXPECT_EQ(file_text(path), "old");
    EXPECT_EQ(files_in_folder(), std::vector<fs::path>{"Dokument.pdf"});
}

TEST_F(ExportPdf, ReplacesAnExistingFile) {
    fs::path path = dir_ / "Dokument.pdf";
    write_file_bytes(path, {'o', 'l', 'd'});
    expect_success(save({gray_page()}));
    // The header stands at the very start, so nothing of the old content is left in front of it.
    EXPECT_EQ(file_text(path).substr(0, 8), "%PDF-1.4");
    EXPECT_EQ(files_in_folder(), std::vector<fs::path>{"Dokument.pdf"});
}

TEST_F(ExportPdf, UnwritableFolderGivesTheSystemText) {
    // The folder "missing" does not exist, and the save must fail instead of creating it.
    Saved saved = save({gray_page()}, std::nullopt, "missing/Dokument.pdf");
    ASSERT_FALSE(saved.result.has_value());
    // Error 2 is ENOENT; its system text is passed on together with the number.
    EXPECT_EQ(error_of(saved.result), "No such file or directory (os error 2)");
}
}  // namespace

}  // namespace vyk
