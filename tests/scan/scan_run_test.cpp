// What a real scan does with each line of the scan script.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "language_guard.h"
#include "raster/codecs.h"
#include "scan/scan_job.h"
#include "scan_messages.h"
#include "support/temp_dir.h"

namespace vyk {

namespace {
PageImage gray_page(std::uint32_t width, std::uint32_t height) {
    PageImage image;
    image.format = PixelFormat::Gray8;
    image.width = width;
    image.height = height;
    // byte_count() is worked out from the format and size, so those have to be set first.
    image.samples.assign(image.byte_count(), 200);
    return image;
}

std::filesystem::path write_png(const TempDir& dir, const std::string& name,
                                const PageImage& image) {
    auto path = dir / name;
    auto bytes = encode_png(image).value();
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before its path is handed on.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

// The lines of a scan whose folder is `folder`.
std::vector<AppMessage> run_lines(ScanHarness& harness, const std::filesystem::path& folder,
                                  std::initializer_list<std::string> lines,
                                  bool cancelled = false) {
    ScanRun run(harness.job, folder);
    for (const auto& line : lines)
        run.handle_line(line);
    run.finish(cancelled);
    return harness.take_all();
}

// The reference points into the message, so the vector holding it must outlive the use. A message
// of another kind makes std::get throw.
const ScannedPage& page_of(const AppMessage& message) {
    return std::get<PageScanned>(message).page;
}
}  // namespace

TEST(ScanRun, DeliversEachPageConvertedWithItsResolutionAndDeletesTheFile) {
    TempDir dir;
    ScanHarness harness("test:0",
                        {200, PaperSize::A4, ColorMode::Color, ScanSource::Feeder, false});
    auto first = write_png(dir, "page_1.png", gray_page(40, 30));
    auto second = write_png(dir, "page_2.png", gray_page(20, 10));
    auto third = write_png(dir, "page_3.png", gray_page(20, 10));
    auto fourth = write_png(dir, "page_4.png", gray_page(20, 10));
    auto messages = run_lines(
        harness, dir.path(),
        {"PAGE|" + first.string() + "| 300 ", "PAGE|" + second.string(),
         "PAGE|" + third.string() + "|abc", "PAGE|" + fourth.string() + "|72.5|extra", "DONE"});
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_EQ(page_of(messages[0]).image.format, PixelFormat::Rgb8);
    EXPECT_EQ(page_of(messages[0]).image.width, 40u);
    EXPECT_EQ(page_of(messages[0]).dpi, 300.0f);
    EXPECT_EQ(page_of(messages[1]).dpi, 200.0f);  // no resolution field: the one asked for
    EXPECT_EQ(page_of(messages[2]).dpi, 200.0f);  // not a number
    EXPECT_EQ(page_of(messages[3]).dpi, 200.0f);  // "72.5|extra" is not a number either
    EXPECT_TRUE(is_summary(messages[4], {4, 0, false}));
    for (const auto& path : {first, second, third, fourth})
        EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(harness.ui.backend->repaints.load(), 5);
}

TEST(ScanRun, GreyModesGiveGreyPages) {
    TempDir dir;
    PageImage colour;
    colour.format = PixelFormat::Rgb8;
    colour.width = 4;
    colour.height = 2;
    colour.samples.assign(colour.byte_count(), 90);
    for (ColorMode mode : {ColorMode::Grayscale, ColorMode::BlackWhite}) {
        ScanHarness harness("test:0", {150, PaperSize::A4, mode, ScanSource::Flatbed, false});
        auto path = write_png(dir, "page.png", colour);
        auto messages = run_lines(harness, dir.path(), {"PAGE|" + path.string() + "|150", "DONE"});
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(page_of(messages[0]).image.format, PixelFormat::Gray8);
    }
}

TEST(ScanRun, CountsFilesThatDoNotDecodeAndGoesOn) {
    TempDir dir;
    ScanHarness harness("test:0");
    std::ofstream(dir / "broken.png") << "not an image";
    auto good = write_png(dir, "good.png", gray_page(8, 8));
    auto messages = run_lines(harness, dir.path(),
                              {"PAGE|" + (dir / "missing.png").string() + "|150",
                               "PAGE|" + (dir / "broken.png").string() + "|150", "PAGE",
                               "PAGE|" + good.string() + "|150", "DONE"});
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<PageScanned>(messages[0]));
    EXPECT_TRUE(is_summary(messages[1], {1, 3, false}));
    EXPECT_FALSE(std::filesystem::exists(dir / "broken.png"));
}

// A page path that names a folder, a FIFO or a file far larger than any picture is one more
// unreadable page: the run goes on and the pages already scanned stay.
TEST(ScanRun, APathThatIsNoPictureFileCountsAsUnreadable) {
    TempDir dir;
    ScanHarness harness("test:0");
    std::filesystem::create_directory(dir / "folder.png");
    std::ofstream(dir / "huge.png").close();
    std::filesystem::resize_file(dir / "huge.png", MAX_IMAGE_FILE_BYTES + 1);  // sparse
    std::vector<std::string> lines = {"PAGE|" + (dir / "folder.png").string(),
                                      "PAGE|" + (dir / "huge.png").string()};
#ifndef _WIN32
    ASSERT_EQ(mkfifo((dir / "fifo.png").c_str(), 0600), 0);
    lines.push_back("PAGE|" + (dir / "fifo.png").string());
#endif
    ScanRun run(harness.job, dir.path());
    for (const auto& line : lines)
        run.handle_line(line);
    run.handle_line("DONE");
    run.finish(false);
    auto messages = harness.take_all();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(is_summary(messages[0], {0, lines.size(), false}));
}

// The script passes on whatever its programs print. A path that names anything but a file
// directly in the scan's folder (another folder, the working folder, a way out through "..",
// a link) is one more unreadable page, and the file it names stays as it was.
TEST(ScanRun, PathsOutsideTheScansFolderAreUnreadableAndTheirFilesStay) {
    TempDir root;
    std::filesystem::create_directories(root / "scan" / "inner");
    const std::filesystem::path folder = root / "scan" / "inner";
    std::vector<std::filesystem::path> canaries = {
        write_png(root, "elsewhere.png", gray_page(8, 8)),
        write_png(root, "working.png", gray_page(8, 8)),
        write_png(root, "scan/up.png", gray_page(8, 8)),
    };
    std::vector<std::string> lines = {
        "PAGE|" + canaries[0].string(),
        "PAGE|working.png",
        "PAGE|" + (folder / ".." / "up.png").string(),
        "PAGE|" + (folder / "." / "page.png").string(),
    };
#ifndef _WIN32
    std::filesystem::create_symlink(canaries[0], folder / "link.png");
    lines.push_back("PAGE|" + (folder / "link.png").string());
#endif
    auto own = write_png(root, "scan/inner/page.png", gray_page(8, 8));
    lines.push_back("PAGE|" + own.string());
    lines.push_back("DONE");

    ScanHarness harness("test:0");
    std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(root.path());  // where "working.png" lies
    ScanRun run(harness.job, folder);
    for (const auto& line : lines)
        run.handle_line(line);
    run.finish(false);
    std::filesystem::current_path(before);

    auto messages = harness.take_all();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<PageScanned>(messages[0]));
    EXPECT_TRUE(is_summary(messages[1], {1, lines.size() - 2, false}));
    EXPECT_FALSE(std::filesystem::exists(own));
    auto canary_bytes = encode_png(gray_page(8, 8)).value();
    for (const auto& canary : canaries) {
        std::ifstream file(canary, std::ios::binary);
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
        EXPECT_EQ(bytes, canary_bytes) << canary;
    }
}

TEST(ScanRun, EachErrorLineFailsAndNothingFollows) {
    LanguageGuard german(Language::German);
    ScanHarness harness("test:0");
    auto messages = run_lines(harness, {}, {"ERROR|80210002|jam", "ERROR|8021000a|", "DONE"});
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(std::get<ScanFailed>(messages[0]).text,
              "Papierstau im Scanner. Bitte das Papier entfernen und erneut versuchen.");
    EXPECT_EQ(std::get<ScanFailed>(messages[1]).text,
              "Keine Verbindung zum Scanner. Bitte Kabel/WLAN prüfen.");
}

TEST(ScanRun, EndsByDoneCancelOrAnUnexpectedEnd) {
    LanguageGuard german(Language::German);
    {
        ScanHarness harness("test:0");
        auto messages = run_lines(harness, {}, {"PAGE-ish|x", "", "something else"});
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(std::get<ScanFailed>(messages[0]).text,
                  "Der Scanvorgang wurde unerwartet beendet.");
    }
    {
        ScanHarness harness("test:0");
        auto messages = run_lines(harness, {}, {}, true);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(is_summary(messages[0], {0, 0, true}));
    }
    {
        ScanHarness harness("test:0");
        auto messages = run_lines(harness, {}, {"DONE"});
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(is_summary(messages[0], {0, 0, false}));
    }
}

// The Windows scan script cannot run here (no PowerShell, no WIA); what it does with a paper
// larger than the bed and with a feeder the scanner lacks is checked on its text.
TEST(WindowsScanScript, ClampsExtentsToTheRangeMaximumAndAnswersAMissingFeederAsEmpty) {
    std::ifstream file(std::string(VYK_SOURCE_DIR) + "/assets/scripts/windows/scan.ps1",
                       std::ios::binary);
    const std::string script{std::istreambuf_iterator<char>(file), {}};
    ASSERT_FALSE(script.empty());

    // A WIA property's range maximum is SubTypeMax; SubType is only the kind of its range.
    std::size_t set_ext = script.find("function SetExt(");
    ASSERT_NE(set_ext, std::string::npos);
    std::string body = script.substr(set_ext, script.find("\n}\n", set_ext) - set_ext);
    EXPECT_NE(body.find("$max = $prop.SubTypeMax"), std::string::npos) << body;
    EXPECT_EQ(script.find("SubType.Max"), std::string::npos);

    // The feeder: when the device's document handling capabilities (3086) have no FEED bit,
    // read before the feeder is chosen, or when it cannot be selected, one ERROR line and the
    // end, before any transfer.
    const std::string capability = "$handling = [int]$device.Properties.Item('3086').Value";
    const std::string check =
        "if (($handling -band 1) -eq 0 -or -not (SetP $device.Properties "
        "'Document Handling Select' 1))";
    std::size_t read = script.find(capability);
    std::size_t at = script.find(check);
    ASSERT_NE(read, std::string::npos);
    ASSERT_NE(at, std::string::npos);
    EXPECT_LT(read, at);
    EXPECT_EQ(script.find("'Document Handling Select' 1"), at + check.find("'Document"));
    std::size_t answer = script.find("L '", at) + 3;
    std::string line = script.substr(answer, script.find('\'', answer) - answer);
    EXPECT_LT(script.find("exit", answer), script.find("}", answer));
    EXPECT_LT(answer, script.find(".Transfer("));

    LanguageGuard german(Language::German);
    ScanHarness harness("wia-device");
    auto messages = run_lines(harness, {}, {line});
    ASSERT_EQ(messages.size(), 1u) << line;
    EXPECT_EQ(std::get<ScanFailed>(messages[0]).text,
              "Kein Papier eingelegt. Bitte ein Dokument einlegen und erneut scannen.");
}

}  // namespace vyk
