/*
 * Checks how settings are read from and written to a text file of key=value lines, and how the
 * place of that file is found. The fixture points APPDATA at a temporary folder, so load_settings
 * and save_settings_if_changed work on what the test put there, or on nothing. Reading is compared
 * with the defaults plus the expected changes, writing with the exact text and then with a reload.
 * The path tests do without the fixture because they need APPDATA empty or unset.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "main/app.h"
#include "main/settings.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace vyk {

namespace {

class SettingsFileTest : public testing::Test {
  protected:
    SettingsFileTest() { env.set("APPDATA", dir.path().string()); }

    std::filesystem::path file() const { return dir / "Vyk Orvel" / "settings.txt"; }

    void write(const std::string& text) {
        std::filesystem::create_directories(file().parent_path());
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the settings are loaded. Binary mode keeps the line ends exactly as the case
        // spells them, on Windows too.
        std::ofstream(file(), std::ios::binary) << text;
    }

    std::string read() const {
        std::ifstream in(file(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Declared before env and so built first; the constructor's body can then use the folder's
    // path. Destruction runs the other way round, env before dir.
    TempDir dir;
    ScopedEnv env;
};

TEST_F(SettingsFileTest, WithoutAFileTheDefaultsHold) {
    // Not even the folder exists here. The language passed in is the one used when the file names
    // none.
    Settings settings = load_settings(Language::French);
    Settings expected;
    expected.language = Language::French;
    EXPECT_EQ(settings, expected);
    EXPECT_EQ(settings.scan_options.dpi, 200u);
    EXPECT_EQ(settings.scan_options.paper, PaperSize::A4);
}

TEST_F(SettingsFileTest, ReadsEveryKey) {
    write(
        "details=1\nsource=1\nmode=2\ndpi=600\npaper=3\nlang=fr\ntheme=dark\nquality=2\n"
        "autofix=1\nocr=1\n");
    // German is passed as the fallback while the file says fr, so French in the result must come
    // from the file.
    Settings s = load_settings(Language::German);
    EXPECT_TRUE(s.details);
    EXPECT_EQ(s.scan_options, (ScanOptions{600, PaperSize::UsLetter, ColorMode::BlackWhite,
                                           ScanSource::Feeder, true}));
    EXPECT_EQ(s.language, Language::French);
    EXPECT_EQ(s.theme, Theme::Dark);
    EXPECT_EQ(s.quality, PdfQuality::High);
    EXPECT_TRUE(s.ocr);
}

// A plain function pointer is enough for the expected value, because lambdas without captures
// convert to one.
struct LineCase {
    const char* text;
    Settings (*expected)();
};

// Starts from English, the same fallback the loop hands to load_settings, so a case states just
// what its lines should alter.
Settings with(void (*change)(Settings&)) {
    Settings s;
    s.language = Language::English;
    change(s);
    return s;
}

TEST_F(SettingsFileTest, AppliesEachLineByTheRulesOfItsKey) {
    // A value outside the accepted ones gives the default: dpi=250 leaves 200, and theme=Dark even
    // undoes the theme=dark before it. Of two valid lines the later wins. A byte order mark sticks
    // to the first key, so that dpi line is unknown while the mode line after it counts. A byte
    // that is not valid UTF-8 discards the whole file, including the good mode=1 ahead of it.
    const LineCase cases[] = {
        {"  dpi  =  300  \r\n", [] { return with([](Settings& s) { s.scan_options.dpi = 300; }); }},
        {"dpi=250\n", [] { return with([](Settings&) {}); }},
        {"quality=+2\n", [] { return with([](Settings& s) { s.quality = PdfQuality::High; }); }},
        {"quality=-1\nquality=3\nquality=\nquality=+\nquality=1 2\n",
         [] { return with([](Settings&) {}); }},
        {"paper=99999999999999999999\n", [] { return with([](Settings&) {}); }},
        {"lang=EN\n", [] { return with([](Settings& s) { s.language = Language::English; }); }},
        {"lang=fr_FR\n", [] { return with([](Settings& s) { s.language = Language::French; }); }},
        {"lang=es\n", [] { return with([](Settings&) {}); }},
        {"theme=dark\ntheme=Dark\n", [] { return with([](Settings&) {}); }},
        {"details=true\nocr=1\n", [] { return with([](Settings& s) { s.ocr = true; }); }},
        {"mode=1\nmode=2\n",
         [] { return with([](Settings& s) { s.scan_options.mode = ColorMode::BlackWhite; }); }},
        {"details\nunknown=1\n=1\nDPI=300\n", [] { return with([](Settings&) {}); }},
        {"\xEF\xBB\xBF"
         "dpi=300\nmode=1\n",
         [] { return with([](Settings& s) { s.scan_options.mode = ColorMode::Grayscale; }); }},
        {"mode=1\nlang=fr\xFF\n", [] { return with([](Settings&) {}); }},
        {"source=1=2\nsource=1\n",
         [] { return with([](Settings& s) { s.scan_options.source = ScanSource::Feeder; }); }},
    };
    for (const LineCase& c : cases) {
        // Each write truncates the file, so no line of an earlier case is left for the next one.
        write(c.text);
        EXPECT_EQ(load_settings(Language::English), c.expected()) << c.text;
    }
}

// Whatever stands at the file's place, start-up goes on with the defaults: nothing throws,
// blocks or reads without end.
TEST_F(SettingsFileTest, AnythingButASmallRegularFileGivesTheDefaults) {
    // The large file begins with a valid dpi=300, so reading just its start would show up as a
    // difference from the default 200. The FIFO would block a plain open, and the link leads to a
    // device that delivers bytes without end.
    const std::function<void(const std::filesystem::path&)> makers[] = {
        [](const auto& path) { std::filesystem::create_directory(path); },
        [](const auto& path) {
            std::ofstream(path, std::ios::binary) << "dpi=300\n" << std::string(1 << 20, '#');
        },
#ifndef _WIN32
        [](const auto& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
        [](const auto& path) { std::filesystem::create_symlink("/dev/zero", path); },
#endif
    };
    Settings defaults;
    defaults.language = Language::English;
    for (std::size_t i = 0; i < std::size(makers); ++i) {
        std::filesystem::create_directories(file().parent_path());
        makers[i](file());
        EXPECT_EQ(load_settings(Language::English), defaults) << "case " << i;
        App app;
        // Makes the settings differ from the saved copy; without a change the save would have
        // nothing to write and the odd file would not be put to the test.
        app.details = true;
        save_settings_if_changed(app);  // returns, also where a FIFO would wait for a reader
        // Clears the place for the next maker. A symbolic link is removed itself, not what it
        // points to.
        std::filesystem::remove_all(file());
    }
}

TEST_F(SettingsFileTest, WritesTenLinesOnlyWhenAValueChanged) {
    App app;
    app.language = Language::German;
    // With the saved copy equal to the current settings, the first save has to leave the disk
    // alone, which the missing file proves.
    app.saved_settings = current_settings(app);
    save_settings_if_changed(app);
    EXPECT_FALSE(std::filesystem::exists(file()));

    app.language = Language::French;
    save_settings_if_changed(app);
    // The order of the keys and the bare line feeds are part of the expectation, since read()
    // opens the file in binary mode.
    EXPECT_EQ(read(),
              "details=0\nsource=0\nmode=0\ndpi=200\npaper=1\nlang=fr\ntheme=system\nquality=1\n"
              "autofix=0\nocr=0\n");
    EXPECT_EQ(app.saved_settings, current_settings(app));
    // The fallback is German, so the reload matches only if lang=fr was both written and read.
    EXPECT_EQ(load_settings(Language::German), current_settings(app));
}

TEST(SettingsPath, FollowsAppdataThenHome) {
    ScopedEnv env;
    // An empty APPDATA still counts as set: the result is a relative path, and HOME is not
    // consulted although it has a value.
    env.set("APPDATA", "").set("HOME", "/home/someone");
    EXPECT_EQ(settings_file_path(), std::filesystem::path("Vyk Orvel") / "settings.txt");
    env.unset("APPDATA");
    EXPECT_EQ(settings_file_path(),
              std::filesystem::path("/home/someone") / ".config" / "Vyk Orvel" / "settings.txt");
    env.unset("HOME");
    EXPECT_EQ(settings_file_path(), std::nullopt);
}

TEST(SettingsPath, WithoutAnyFolderAChangeOnlyUpdatesTheSavedCopy) {
    ScopedEnv env;
    env.unset("APPDATA").unset("HOME");
    App app;
    app.details = true;
    save_settings_if_changed(app);
    // The saved copy takes on the change even though no file could be written, so a later call
    // with the same settings finds nothing new to save.
    EXPECT_EQ(app.saved_settings, current_settings(app));
}

}  // namespace

}  // namespace vyk
