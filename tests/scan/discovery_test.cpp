// Reading the device list, and the names scanners are shown under.

#include <gtest/gtest.h>

#include "language_guard.h"
#include "scan/discovery.h"
#include "support/error_of.h"

namespace vyk {

namespace {
// `first` holds the devices known before the script answers, such as the demo scanner. result() is
// called on an rvalue and uses the reader up.
Result<std::vector<ScannerDevice>> read_lines(std::vector<ScannerDevice> first,
                                              std::initializer_list<const char*> lines) {
    DeviceListReader reader(std::move(first));
    for (const char* line : lines)
        reader.add_line(line);
    return std::move(reader).result();
}

using Devices = std::vector<ScannerDevice>;
}  // namespace

TEST(DeviceList, TakesIdAndNameFromEachDeviceLine) {
    // A missing name becomes "Scanner", while a name that is present but empty stays empty. A
    // missing id is taken as empty, repeated devices are kept, and further bars belong to the
    // name. The kind is case-sensitive, so the lower-case line adds nothing.
    auto result = read_lines({}, {"DEVICE|{6BDD1FC6}\\0000|HP Scan|Jet", "DEVICE|only-id", "DEVICE",
                                  "DEVICE|empty-name|", "DEVICE|only-id", "device|lower|case", "",
                                  "DONE", "UNKNOWN|x|y"});
    EXPECT_EQ(result.value(), (Devices{{"{6BDD1FC6}\\0000", "HP Scan|Jet"},
                                       {"only-id", "Scanner"},
                                       {"", "Scanner"},
                                       {"empty-name", ""},
                                       {"only-id", "Scanner"}}));
}

TEST(DeviceList, AnErrorFailsTheSearchOnlyWhenNoDeviceWasListed) {
    LanguageGuard german(Language::German);
    // The code has a text of its own, so the empty detail after it does not matter.
    EXPECT_EQ(error_of(read_lines({}, {"ERROR|80210015|"})), "Es wurde kein Scanner gefunden.");
    EXPECT_EQ(read_lines({}, {"DEVICE|a|A", "ERROR|80210015|"}).value(), (Devices{{"a", "A"}}));
    // The last error line wins; a code outside the table shows its trimmed detail.
    EXPECT_EQ(
        error_of(read_lines({}, {"ERROR|80210015|", "ERROR|80040154| Klasse nicht registriert "})),
        "Scannen fehlgeschlagen: Klasse nicht registriert");
    // The demo scanner counts as a device.
    EXPECT_EQ(read_lines({{"demo", "Demo"}}, {"ERROR|80210015|"}).value(),
              (Devices{{"demo", "Demo"}}));
    // No DONE and no error: the devices so far.
    EXPECT_EQ(read_lines({}, {}).value(), Devices{});
}

TEST(DeviceList, KnowsTheDemoOptionAnywhereExactly) {
    EXPECT_TRUE(has_demo_argument({"vyk-orvel", "--lang", "en", "--demo"}));
    // The first argument is searched too, although it usually holds the program's name.
    EXPECT_TRUE(has_demo_argument({"--demo"}));
    // Arguments are compared whole: other case, a single dash or an attached value does not count.
    EXPECT_FALSE(has_demo_argument({"vyk-orvel", "--Demo", "-demo", "--demo=1"}));
}

TEST(ScannerName, DemoScannerFollowsTheLanguage) {
    LanguageGuard german(Language::German);
    ScannerDevice demo{"demo", "whatever was stored"};
    EXPECT_EQ(scanner_display_name(demo), "Demo-Scanner (Testmodus)");
    // Changes the language without a second guard; the first one still restores the value it
    // saved.
    LanguageGuard::use(Language::English);
    EXPECT_EQ(scanner_display_name(demo), "Demo scanner (test mode)");
    // The id must be exactly "demo". Any other scanner shows its stored name, and an empty one is
    // not replaced here.
    EXPECT_EQ(scanner_display_name({"Demo", "Other"}), "Other");
    EXPECT_EQ(scanner_display_name({"test:0", ""}), "");
}

}  // namespace vyk
