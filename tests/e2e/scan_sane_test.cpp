// Discovery and scans through the real scripts and the real job, against SANE's test backend.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "../scan/language_guard.h"
#include "../scan/scan_messages.h"
#include "platform/environment.h"
#include "raster/codecs.h"
#include "sane_scanner.h"
#include "scan/discovery.h"
#include "scan/scan_job.h"
#include "support/error_of.h"

namespace vyk {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {
using Devices = std::vector<ScannerDevice>;

ScanOptions options(std::uint32_t dpi, ColorMode mode, ScanSource source,
                    PaperSize paper = PaperSize::A4) {
    return {dpi, paper, mode, source, false};
}

// The lambda owns a copy of the job, so harness.job stays usable afterwards; the cancel test still
// reaches the running job through the cancel flag, which the copies share. The thread is detached,
// so tests learn of the end from the messages instead of joining.
void start(ScanHarness& harness) {
    std::thread([job = harness.job]() mutable { run_scan_job(std::move(job)); }).detach();
}

std::vector<AppMessage> scan(const std::string& device, ScanOptions scan_options,
                             bool until_failure = true) {
    ScanHarness harness(device, scan_options);
    start(harness);
    return harness.until_end(until_failure);
}

// The pointers lead into `messages`, which must outlive them and stay unchanged; a message that is
// not a page is passed over.
std::vector<const PageImage*> pages_in(const std::vector<AppMessage>& messages) {
    std::vector<const PageImage*> pages;
    for (const auto& message : messages) {
        if (auto* page = std::get_if<PageScanned>(&message)) pages.push_back(&page->page.image);
    }
    return pages;
}

// Whether the application folder is empty again (the job removes its folder when it ends;
// after a failure that happens once the script has ended).
bool job_folders_gone(const fs::path& temp, std::chrono::milliseconds limit = 10s) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    // The folder is looked at before the clock, so even a limit of 0 ms gives one look. Tests pass
    // 0 ms after a summary, when the folder must already be gone.
    for (;;) {
        // fs::is_empty throws on a path that does not exist, so the test for existence has to come
        // first.
        if (!fs::exists(temp / "Vyk Orvel") || fs::is_empty(temp / "Vyk Orvel")) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
}
// How many processes have `text` in their command line (scanimage and the script name the
// job's folder).
int processes_mentioning(const std::string& text) {
    int count = 0;
    // Entries without a readable cmdline, such as processes that ended since the listing, yield an
    // empty string. Arguments are separated by zero bytes, which the std::string keeps, so `text`
    // is also found after the first argument but must lie within one.
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream file(entry.path() / "cmdline", std::ios::binary);
        std::string cmdline{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        if (cmdline.find(text) != std::string::npos) ++count;
    }
    return count;
}

bool processes_end_within(const std::string& text, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (processes_mentioning(text) > 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}
}  // namespace

TEST(SaneDiscovery, ListsTheTestDevicesAndTheDemoScannerFirst) {
    SaneTestScanner scanner;
    LanguageGuard german(Language::German);
    Devices test_devices{{"test:0", "Noname frontend-tester"},
                         {"test:1", "Noname frontend-tester"}};
    EXPECT_EQ(find_scanners({"vyk-orvel"}).value(), test_devices);

    Devices with_demo = find_scanners({"vyk-orvel", "--demo"}).value();
    ASSERT_EQ(with_demo.size(), 3u);
    EXPECT_EQ(with_demo[0], (ScannerDevice{"demo", "Demo-Scanner (Testmodus)"}));
    EXPECT_EQ(with_demo[1], test_devices[0]);
}

TEST(SaneDiscovery, SendsOneMessageFromItsOwnThread) {
    SaneTestScanner scanner;
    std::ofstream(scanner.config() / "dll.conf") << "";  // SANE without any backend
    RecordingUi ui;
    auto [sender, receiver] = make_channel<AppMessage>();
    spawn_scanner_discovery(sender, ui.context);
    auto message = receiver.receive_for(30s);
    ASSERT_TRUE(message);
    // Finding no scanner is a result with an empty list, not an error.
    EXPECT_EQ(std::get<ScannersFound>(*message).result.value(), Devices{});
    EXPECT_EQ(repaints_after(*ui.backend, 1), 1);
}

TEST(SaneDiscovery, WithoutScanimageSaysWhatIsMissing) {
    SaneTestScanner scanner;
    // The folder `empty` is never created, so no program can be found along PATH.
    scanner.set_env("PATH", (scanner.root() / "empty").string());
    LanguageGuard german(Language::German);
    EXPECT_EQ(error_of(find_scanners({"vyk-orvel"})),
              "Scannen fehlgeschlagen: scanimage was not found: install the package sane-utils");
    auto messages = scan("test:0", options(150, ColorMode::Color, ScanSource::Flatbed));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(std::get<ScanFailed>(messages[0]).text,
              "Scannen fehlgeschlagen: scanimage was not found: install the package sane-utils");
}

TEST(SaneScan, FlatbedColourGivesOneColourPageWithItsResolution) {
    SaneTestScanner scanner;
    auto messages = scan("test:0", options(150, ColorMode::Color, ScanSource::Flatbed));
    auto pages = pages_in(messages);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]->format, PixelFormat::Rgb8);
    // A4 at 150 dpi, to the millimetre the backend rounds the extent to.
    EXPECT_NEAR(double(pages[0]->width), 1240.0, 6.0);
    // 297 mm / 25.4 × 150 gives 1753.9 pixels. One millimetre is 5.9 pixels at this resolution, so
    // a tolerance of 6 allows for the rounding and little more.
    EXPECT_NEAR(double(pages[0]->height), 1753.0, 6.0);
    EXPECT_EQ(std::get<PageScanned>(messages[0]).page.dpi, 150.0f);
    // The summary's values are the pages delivered, the unreadable ones and whether the run was
    // cancelled.
    EXPECT_TRUE(is_summary(messages.back(), {1, 0, false}));
    EXPECT_TRUE(job_folders_gone(scanner.temp(), 0ms));
}

TEST(SaneScan, GreyFeederDeliversTheTenSheetsThenFinishes) {
    SaneTestScanner scanner;
    auto messages = scan("test:0", options(100, ColorMode::Grayscale, ScanSource::Feeder));
    auto pages = pages_in(messages);
    ASSERT_EQ(pages.size(), 10u);
    for (const PageImage* page : pages)
        EXPECT_EQ(page->format, PixelFormat::Gray8);
    // Running out of paper after ten sheets ends the run as a success; no paper at the first read
    // is a failure instead, as the SANE_STATUS_NO_DOCS case below checks.
    EXPECT_TRUE(is_summary(messages.back(), {10, 0, false}));
    EXPECT_TRUE(job_folders_gone(scanner.temp(), 0ms));
}

// At 100 dpi the device's 80 mm come to 315 pixels, while A4 would be 827, so the width tells
// whether PaperSize::Auto left the extent to the backend.
TEST(SaneScan, BlackAndWhiteGivesGreyPagesAndAutoPaperTheDevicesArea) {
    SaneTestScanner scanner;
    auto messages =
        scan("test:0", options(100, ColorMode::BlackWhite, ScanSource::Flatbed, PaperSize::Auto));
    auto pages = pages_in(messages);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]->format, PixelFormat::Gray8);
    // The test backend's own area is 80 × 100 mm.
    EXPECT_NEAR(double(pages[0]->width), 80 / 25.4 * 100, 3.0);
    EXPECT_TRUE(is_summary(messages.back(), {1, 0, false}));
}

TEST(SaneScan, DeviceFailuresGiveTheirTexts) {
    LanguageGuard german(Language::German);
    // Each status makes the backend's read fail. The first six have a text of their own;
    // SANE_STATUS_NO_MEM has none and gets the general prefix followed by scanimage's own message.
    struct Case {
        const char* status;
        ScanSource source;
        const char* text;
    } cases[] = {
        {"SANE_STATUS_JAMMED", ScanSource::Feeder,
         "Papierstau im Scanner. Bitte das Papier entfernen und erneut versuchen."},
        {"SANE_STATUS_COVER_OPEN", ScanSource::Flatbed, "Der Scannerdeckel ist offen."},
        {"SANE_STATUS_DEVICE_BUSY", ScanSource::Flatbed,
         "Der Scanner ist gerade beschäftigt. Bitte einen Moment warten und erneut versuchen."},
        {"SANE_STATUS_IO_ERROR", ScanSource::Feeder,
         "Keine Verbindung zum Scanner. Bitte Kabel/WLAN prüfen."},
        {"SANE_STATUS_ACCESS_DENIED", ScanSource::Flatbed,
         "Der Scanner wird gerade von einem anderen Programm benutzt."},
        {"SANE_STATUS_NO_DOCS", ScanSource::Feeder,
         "Kein Papier eingelegt. Bitte ein Dokument einlegen und erneut scannen."},
        {"SANE_STATUS_NO_MEM", ScanSource::Flatbed,
         "Scannen fehlgeschlagen: sane_read: Out of memory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        SaneTestScanner scanner(std::string("read-status-code \"") + c.status + "\"\n");
        auto messages = scan("test:0", options(100, ColorMode::Grayscale, c.source));
        ASSERT_EQ(messages.size(), 1u);
        // std::get throws on another alternative, so the type is asserted first; a failed
        // assertion also leaves the whole test, so later cases do not run.
        ASSERT_TRUE(std::holds_alternative<ScanFailed>(messages[0]));
        EXPECT_EQ(std::get<ScanFailed>(messages[0]).text, c.text);
        EXPECT_TRUE(job_folders_gone(scanner.temp()));
    }
}

TEST(SaneScan, AnUnknownDeviceIsNotFoundInTheCurrentLanguage) {
    SaneTestScanner scanner;
    LanguageGuard english(Language::English);
    auto messages = scan("nosuch:0", options(100, ColorMode::Color, ScanSource::Flatbed));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(std::get<ScanFailed>(messages[0]).text, "No scanner was found.");
}

TEST(SaneScan, QuotesDollarsAndPercentsInTheDeviceOrFolderRunNothing) {
    SaneTestScanner scanner;
    LanguageGuard german(Language::German);
    fs::path marker = scanner.root() / "ran";
    // Both forms of shell command substitution would create the marker file. The device name below
    // puts a single quote in front, which would end a single-quoted string if the name were pasted
    // into a script, so the marker stays absent only if the name is passed on as plain data.
    std::string run = "$(touch " + marker.string() + ")`touch " + marker.string() + "`";

    auto refused =
        scan("test:0'" + run + "' %d %s %%", options(100, ColorMode::Color, ScanSource::Flatbed));
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(std::get<ScanFailed>(refused[0]).text, "Es wurde kein Scanner gefunden.");
    EXPECT_FALSE(fs::exists(marker));

    // The slashes in `run` turn this name into several nested folders, which use_temp creates.
    // %03d looks like the page number in scanimage's batch pattern; the ten pages arrive only if
    // the folder's percent signs are taken literally.
    fs::path odd_temp = scanner.root() / ("it's " + run + " 100% %03d %s");
    scanner.use_temp(odd_temp);
    auto messages = scan("test:0", options(100, ColorMode::Grayscale, ScanSource::Feeder));
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_EQ(pages_in(messages).size(), 10u);
    EXPECT_TRUE(is_summary(messages.back(), {10, 0, false}));
    EXPECT_TRUE(job_folders_gone(odd_temp, 0ms));
}

// A scanimage first on the search path that names the user's files as its pages, by absolute
// path, by a path relative to the program's working folder, by a way out of the scan's folder
// and through a link it puts there: none of them is read or removed, each counts as unreadable,
// and the page it did write into the scan's folder arrives.
TEST(SaneScan, FilesNamedOutsideTheScansFolderAreUnreadableAndStay) {
    SaneTestScanner scanner;
    const std::string canary_text = "the user's own file";
    fs::path user = scanner.root() / "user";
    fs::create_directories(user);
    std::vector<fs::path> canaries = {user / "thesis.odt", user / "notes.txt",
                                      scanner.temp() / "above.txt", user / "linked.txt"};
    for (const fs::path& canary : canaries)
        std::ofstream(canary) << canary_text;
    PageImage white;
    // A valid picture, so that one of the named files can be read. The script hands it over as
    // page_1.tiff although it holds PNG data, so reading must not depend on the extension.
    white.format = PixelFormat::Gray8;
    white.width = white.height = 16;
    white.samples.assign(white.byte_count(), 255);
    fs::path page = scanner.root() / "page.png";
    ASSERT_TRUE(write_png_file(white, page));

    fs::path bin = scanner.root() / "bin";
    fs::create_directories(bin);
    // Takes scanimage's place: a call with --all-options ends at once without output. Otherwise
    // the scan's folder is taken from the --batch= pattern, and each plain echo prints a name the
    // way scanimage reports a finished page.
    std::ofstream(bin / "scanimage")
        << "#!/bin/sh\n"
           "case \"$*\" in *--all-options*) exit 0 ;; esac\n"
           "for argument; do\n"
           "    case $argument in --batch=*) pattern=${argument#--batch=} ;; esac\n"
           "done\n"
           "dir=$(dirname \"$pattern\")\n"
        << "cp '" << page.string() << "' \"$dir/page_1.tiff\" && echo \"$dir/page_1.tiff\"\n"
        << "echo '" << canaries[0].string() << "'\n"
        << "echo notes.txt\n"
        << "echo \"$dir/../../above.txt\"\n"
        << "ln -s '" << canaries[3].string() << "' \"$dir/page_2.tiff\"\n"
        << "echo \"$dir/page_2.tiff\"\n";
    fs::permissions(bin / "scanimage", fs::perms::owner_all);
    // The folder goes in front so that its scanimage wins; the old path stays behind it because
    // the script needs cp, dirname and ln.
    scanner.set_env("PATH",
                    bin.string() + ":" + platform::environment_variable("PATH").value_or(""));

    fs::path before = fs::current_path();
    // The working folder belongs to the whole process, so the job's thread sees it too; it is
    // changed before the scan starts and put back only after scan() has returned.
    fs::current_path(user);  // where "notes.txt" lies
    auto messages = scan("test:0", options(100, ColorMode::Color, ScanSource::Flatbed));
    fs::current_path(before);

    EXPECT_EQ(pages_in(messages).size(), 1u);
    ASSERT_FALSE(messages.empty());
    // Five names were printed: page_1.tiff is the page; thesis.odt, notes.txt, above.txt and the
    // link page_2.tiff are the four unreadable ones.
    EXPECT_TRUE(is_summary(messages.back(), {1, 4, false}));
    // A removed file reads as an empty string, so one comparison notices both removal and changed
    // content. For linked.txt it shows that clearing the scan's folder removes the link and not
    // its target.
    for (const fs::path& canary : canaries) {
        std::ifstream file(canary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), canary_text) << canary;
    }
}

TEST(SaneScan, CancelEndsTheScanKeepsTheDeliveredPagesAndRemovesTheFolder) {
#ifdef __SANITIZE_THREAD__
    // The job looks at the flag only when no line has come for 150 ms. Instrumented for
    // ThreadSanitizer, handling a 600 dpi page takes longer than the scanner takes for the next
    // sheet, so the lines never pause before the last one.
    GTEST_SKIP() << "needs page handling faster than the test scanner's sheets";
#endif
    // The backend pauses a millisecond per read: a 600 dpi sheet then takes well over the
    // 150 ms the job waits for a line, as a real scanner's sheet does.
    SaneTestScanner scanner("read-delay true\nread-delay-duration 1000\n");
    ScanHarness harness("test:0", options(600, ColorMode::Grayscale, ScanSource::Feeder));
    start(harness);
    auto first = harness.next();
    ASSERT_TRUE(first && std::holds_alternative<PageScanned>(*first));
    std::string folder_text = (scanner.temp() / "Vyk Orvel").string();
    // Without this, the check at the end would also pass if no command line ever held the folder's
    // path.
    EXPECT_GT(processes_mentioning(folder_text), 0);
    harness.job.cancel->store(true);
    auto rest = harness.until_end();
    ASSERT_FALSE(rest.empty());
    const ScanSummary* summary = summary_of(rest.back());
    ASSERT_TRUE(summary);
    EXPECT_TRUE(summary->cancelled);
    // The page taken by next() is not in `rest`, hence the 1: with two more pages delivered before
    // the job noticed the flag, the summary says 3.
    EXPECT_EQ(summary->pages, 1 + pages_in(rest).size());
    // The feeder holds ten sheets; a count of ten would mean that the run had reached its own end.
    EXPECT_LT(summary->pages, 10u);
    EXPECT_TRUE(job_folders_gone(scanner.temp(), 0ms));
    // The script and scanimage went with their process group.
    EXPECT_TRUE(processes_end_within(folder_text, 500ms));
}

}  // namespace vyk
