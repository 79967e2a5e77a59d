/*
 * Starts applications from command-line arguments, a settings file and a system language, and
 * checks the state they begin with. The fixture points the environment at a temporary folder and
 * keeps every application it creates until the end of the test, when it waits for their scanner
 * searches. A test therefore writes its settings and sets its language before it calls create().
 * The language in use is also held in the global UI_LANGUAGE, which outlives a test, so several
 * tests set it back to 0.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "i18n/translate.h"
#include "i18n/ui_language.h"
#include "main/app_create.h"
#include "platform/locale.h"
#include "support/discovery_wait.h"
#include "support/recording_backend.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/test_app.h"

namespace vyk {

namespace {

// Each test gets its own settings folder and a system language of its choosing.
class CreateAppTest : public testing::Test {
  protected:
    CreateAppTest() {
        // The other locale variables are removed so that LANGUAGE, set next, is the one of these
        // that names a language.
        env.set("APPDATA", dir.path().string()).unset("LC_ALL").unset("LC_MESSAGES").unset("LANG");
        system_language("de_DE.UTF-8");
    }

    void system_language(const std::string& tag) { env.set("LANGUAGE", tag); }

    void write_settings(const std::string& text) {
        // The folder has to exist first: an ofstream creates a file but no directories.
        std::filesystem::create_directories(dir / "Vyk Orvel");
        std::ofstream(dir / "Vyk Orvel" / "settings.txt", std::ios::binary) << text;
    }

    // Before the environment is restored, every discovery the test started has ended.
    ~CreateAppTest() override {
        for (const auto& app : apps)
            wait_for_scanner_discovery(*app, ui.context);
    }

    App* create(std::vector<std::string> arguments) {
        apps.push_back(started_app(std::move(arguments), ui.context));
        // The pointer stays valid when later calls make the vector grow, because that moves the
        // unique_ptrs and not the applications.
        return apps.back().get();
    }

    // Members are destroyed from last to first: the applications go before the interface they were
    // started with, then the environment is restored, and the folder goes last.
    TempDir dir;
    ScopedEnv env;
    RecordingUi ui;
    std::vector<std::unique_ptr<App>> apps;
};

TEST_F(CreateAppTest, FirstStartHasTheDefaults) {
#ifdef _WIN32
    if (!platform::preferred_ui_language().value_or("").starts_with("de")) {
        GTEST_SKIP() << "needs a German user: a Windows program's display language is the user's "
                        "setting, not its environment";
    }
#endif
    auto app = create({});
    EXPECT_EQ(app->scan_options, ScanOptions{});
    EXPECT_EQ(app->quality, PdfQuality::Standard);
    EXPECT_EQ(app->language, Language::German);
    EXPECT_EQ(app->theme, Theme::System);
    EXPECT_FALSE(app->details);
    EXPECT_FALSE(app->ocr);
    // With no settings file, the saved copy equals the running settings, so there is no change to
    // write.
    EXPECT_EQ(app->saved_settings, current_settings(*app));
    EXPECT_TRUE(app->searching_scanners);
    EXPECT_TRUE(app->pages.empty());
    EXPECT_EQ(app->next_demo_page, 1u);
    EXPECT_EQ(app->status, (StatusLine{StatusKind::Info, "Scanner werden gesucht …"}));
    EXPECT_TRUE(ui.backend->styles_set);
    EXPECT_TRUE(ui.backend->svg_loader_installed);
}

TEST_F(CreateAppTest, SystemLanguageFallsBackToEnglish) {
#ifdef _WIN32
    GTEST_SKIP() << "a Windows program's display languages are the user's settings, not its "
                    "environment";
#endif
    // The region does not matter ("de-AT" is German), and a language without texts of its own, or
    // none at all, gives English.
    const std::pair<const char*, Language> cases[] = {{"de-AT", Language::German},
                                                      {"en-GB", Language::English},
                                                      {"fr-CA", Language::French},
                                                      {"it-IT", Language::English},
                                                      {"", Language::English}};
    for (auto [tag, language] : cases) {
        system_language(tag);
        App* app = create({});
        EXPECT_EQ(app->language, language) << tag;
        wait_for_scanner_discovery(*app, ui.context);  // before the next language is set
    }
}

TEST_F(CreateAppTest, CommandLineOverridesTheSettingsFile) {
    write_settings("lang=en\ntheme=light\n");
    struct Case {
        std::vector<std::string> arguments;
        Language language;
        Theme theme;
        bool details;
    };
    // An unknown language keeps the file's, but an unknown theme gives System: "Dark" fails on its
    // capital letter, while " dark " is trimmed and accepted. An option without a value changes
    // nothing and does not swallow the option after it, so "--lang --details" still turns on the
    // details. Of a repeated option the first one counts.
    const Case cases[] = {
        {{}, Language::English, Theme::Light, false},
        {{"--lang", "fr"}, Language::French, Theme::Light, false},
        {{"--lang", "xx"}, Language::English, Theme::Light, false},
        {{"--lang", "--details"}, Language::English, Theme::Light, true},
        {{"--theme", "Dark"}, Language::English, Theme::System, false},
        {{"--theme", " dark "}, Language::English, Theme::Dark, false},
        {{"--theme"}, Language::English, Theme::Light, false},
        {{"--lang", "de", "--lang", "fr"}, Language::German, Theme::Light, false},
    };
    for (const Case& c : cases) {
        auto app = create(c.arguments);
        EXPECT_EQ(app->language, c.language);
        EXPECT_EQ(app->theme, c.theme);
        EXPECT_EQ(app->details, c.details);
        // The saved copy is what the file said, so a changed value is written in the first frame.
        EXPECT_EQ(app->saved_settings->language, Language::English);
        EXPECT_EQ(app->saved_settings->theme, Theme::Light);
    }
}

TEST_F(CreateAppTest, PublishesTheLanguageBeforeTheFirstStatus) {
    // Starts from a value that is neither the default nor the expected one, so the 1 read below
    // must have been stored by create().
    UI_LANGUAGE.store(2);
    auto app = create({"--lang", "en"});
    EXPECT_EQ(UI_LANGUAGE.load(), 1);
    EXPECT_EQ(app->status.text, translate("Scanner werden gesucht …"));
    // Without this line the test would also pass if translate() handed back its German key.
    EXPECT_NE(app->status.text, "Scanner werden gesucht …");
    EXPECT_EQ(ui.backend->theme, ThemePreference::System);
    UI_LANGUAGE.store(0);
}

TEST_F(CreateAppTest, ScreenshotModeIgnoresTheSettingsFileAndSpeaksGerman) {
    write_settings("lang=fr\ndpi=300\n");
    system_language("en_US");
    auto app = create({"--screenshot", "shot.png", "--empty"});
    EXPECT_EQ(app->language, Language::German);
    // The file's 300 is ignored in favour of the default, and no saved copy is kept.
    EXPECT_EQ(app->scan_options.dpi, 200u);
    EXPECT_FALSE(app->saved_settings.has_value());
    EXPECT_TRUE(app->pages.empty());
    // An explicit --lang still counts in screenshot mode.
    EXPECT_EQ(create({"--screenshot", "shot.png", "--lang", "fr"})->language, Language::French);
    UI_LANGUAGE.store(0);
}

// Before any application exists, the message about a window that cannot be opened speaks the
// language the window would have spoken.
TEST_F(CreateAppTest, WindowFailureSpeaksTheLanguageOfTheWindow) {
    write_settings("lang=fr\n");
    // The three cases take the language from the settings file, from the command line over the
    // file, and from screenshot mode, which passes over the file.
    const struct {
        std::vector<std::string> arguments;
        std::string_view start, detail;
    } cases[] = {
        {{"vyk-orvel"}, "Vyk Orvel ne peut pas démarrer, car", "Erreur : "},
        {{"vyk-orvel", "--lang", "en"}, "Vyk Orvel cannot start because", "Error: "},
        {{"vyk-orvel", "--screenshot", "shot.png"},
         "Vyk Orvel kann nicht starten, weil",
         "Fehler: "},
    };
    for (const auto& c : cases) {
        const std::string text =
            window_failure_text(parse_startup_options(c.arguments), "WGL: no pixel format");
        EXPECT_TRUE(text.starts_with(c.start)) << text;
        // The technical detail follows after a blank line, with a translated label but in its own
        // words.
        EXPECT_TRUE(text.ends_with("\n\n" + std::string(c.detail) + "WGL: no pixel format"))
            << text;
    }
    UI_LANGUAGE.store(0);
}

TEST_F(CreateAppTest, ScreenshotModeBuildsTheDemoDocument) {
    auto app = create({"--screenshot", "shot.png"});
    ASSERT_EQ(app->pages.size(), 3u);
    EXPECT_TRUE(app->pages[0].selected);
    EXPECT_TRUE(app->pages[1].selected);
    EXPECT_FALSE(app->pages[2].selected);
    EXPECT_EQ(app->current_page, 0u);
    // The counter starts at 1, so three demo pages leave it at 4.
    EXPECT_EQ(app->next_demo_page, 4u);
    EXPECT_TRUE(app->annotate);
    EXPECT_TRUE(app->modified);
    EXPECT_EQ(app->tool, AnnotationTool::View);
    // Guards the indexes below, which rely on the order in which the demo adds its annotations.
    ASSERT_EQ(app->pages[0].annotations.size(), 6u);
    EXPECT_EQ(app->pages[0].annotations[3].text, "Wichtig!");
    EXPECT_EQ(app->pages[0].annotations[5].kind, AnnotationKind::Redaction);
    EXPECT_TRUE(app->pages[1].annotations.empty());
    EXPECT_TRUE(app->pages[2].annotations.empty());
}

}  // namespace

}  // namespace vyk
