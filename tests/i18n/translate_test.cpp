// Looking up, filling and choosing the language of the user interface's texts.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "i18n/language.h"
#include "i18n/translate.h"
#include "i18n/translations.h"
#include "i18n/ui_language.h"

namespace vyk {

namespace {

// Each test chooses its language; the process-wide value is put back afterwards.
class TranslateTest : public testing::Test {
  protected:
    // The raw number is kept, not a Language, so a test may store a value outside the enumeration,
    // such as 7, and the next test in this process still starts from the earlier state.
    void SetUp() override { saved_ = UI_LANGUAGE.load(); }
    void TearDown() override { UI_LANGUAGE.store(saved_); }
    // The shared value holds the enumerator's number, hence the cast. The fixture must be in place
    // before this is called, since it alone puts the value back.
    static void use(Language language) { UI_LANGUAGE.store(static_cast<std::uint8_t>(language)); }

  private:
    std::uint8_t saved_ = 0;
};

// For German no table text is involved: the returned view has the address and length of the
// argument. The caller's string must therefore outlive the result.
TEST_F(TranslateTest, GermanGivesBackTheKeyItself) {
    use(Language::German);
    // One key is in the table, one is not and one is empty; all three take the same way through.
    for (std::string_view key :
         {std::string_view("Scannen"), std::string_view("nicht im Text"), std::string_view("")}) {
        const std::string_view text = translate(key);
        EXPECT_EQ(text.data(), key.data());
        EXPECT_EQ(text.size(), key.size());
    }
}

TEST_F(TranslateTest, FindsEveryRowInEnglishAndFrench) {
    for (const Translation& row : TRANSLATIONS) {
        // A copy of the key, so the match is by content and not by address.
        const std::string key(row.german);
        use(Language::English);
        // Comparing addresses shows that the view points into the table itself, so it stays valid
        // after the local `key` is gone. Equal text at another address would fail.
        EXPECT_EQ(translate(key).data(), row.english.data()) << key;
        use(Language::French);
        EXPECT_EQ(translate(key).data(), row.french.data()) << key;
    }
}

TEST_F(TranslateTest, MatchesKeysExactly) {
    use(Language::English);
    EXPECT_EQ(translate("Scannen"), "Scan");
    // These differ from the key by a trailing space, the case of one letter, a missing last letter
    // and a leading space. Each comes back as the very view passed in, so nothing is trimmed or
    // folded before the lookup.
    for (std::string_view near_key : {"Scannen ", "scannen", "Scanne", " Scannen"}) {
        EXPECT_EQ(translate(near_key).data(), near_key.data()) << near_key;
    }
}

TEST_F(TranslateTest, LeavesTextsThatAreNoKeysAlone) {
    for (Language language : {Language::German, Language::English, Language::French}) {
        use(language);
        EXPECT_EQ(translate("Deutsch"), "Deutsch");
        // An empty text can't match by accident, because the table holds no row with an empty key.
        EXPECT_EQ(translate(""), "");
    }
}

TEST_F(TranslateTest, TakesFrenchForAnyUnknownLanguageValue) {
    // The number goes in directly, past use(), as no language has it. Whatever is neither German
    // nor English ends in the French column.
    UI_LANGUAGE.store(7);
    EXPECT_EQ(translate("Scannen"), "Numériser");
}

struct FormatCase {
    Language language;
    std::string_view key;
    std::vector<std::string_view> args;
    std::string_view expected;
};

TEST_F(TranslateTest, FillsPlaceholdersFromLeftToRight) {
    const std::vector<FormatCase> cases = {
        {Language::German, "Seite {} von {}", {"3", "7"}, "Seite 3 von 7"},
        {Language::English, "Seite {} von {}", {"3", "7"}, "Page 3 of 7"},
        {Language::French, "Seite {} von {}", {"3", "7"}, "Page 3 sur 7"},
        // A missing argument leaves its placeholder as the two characters.
        {Language::German, "Seite {} von {}", {"3"}, "Seite 3 von {}"},
        // A surplus argument is dropped.
        {Language::German, "Gesichert: {}", {"a", "b"}, "Gesichert: a"},
        // An inserted argument is never searched for placeholders again.
        {Language::German, "Seite {} gescannt.", {"{}"}, "Seite {} gescannt."},
        {Language::English, "Seite {} gescannt.", {"x{}y", "z"}, "Page x{}y scanned."},
        {Language::French,
         "Gesichert: {} (ohne Texterkennung: {})",
         {"/tmp/a.pdf", "erreur"},
         "Enregistré : /tmp/a.pdf (sans reconnaissance de texte : erreur)"},
        // A text that is no key is filled as it stands.
        {Language::English, "{} und {}", {"1", "2"}, "1 und 2"},
        {Language::English, "ohne Platzhalter", {"1"}, "ohne Platzhalter"},
        {Language::German, "{}", {""}, ""},
    };
    // The table rows carry one or two arguments. The length of a braced list is fixed when
    // compiling, so each count needs a call of its own; a row with three arguments needs a new
    // case.
    for (const FormatCase& c : cases) {
        use(c.language);
        std::string result;
        switch (c.args.size()) {
            case 1:
                result = translate_format(c.key, {c.args[0]});
                break;
            case 2:
                result = translate_format(c.key, {c.args[0], c.args[1]});
                break;
            default:
                // Ends the whole test, so the rows after the offending one are not checked.
                FAIL() << "no case with " << c.args.size() << " arguments";
        }
        EXPECT_EQ(result, c.expected) << c.key;
    }
}

// Surrounding white space is dropped, then two letters in either case must be followed by the end,
// '-' or '_'. So "en-" passes with nothing behind the separator, while "deu" fails on its third
// letter and "fr CA" on the inner space. The last row starts with a two-byte character, whose
// bytes are not the letters of a code.
TEST(ParseLanguageCode, RecognisesTheThreeLanguagesByTheirTwoLetters) {
    const std::vector<std::pair<std::string_view, std::optional<Language>>> cases = {
        {"de-DE", Language::German},
        {"de_AT", Language::German},
        {"DE", Language::German},
        {"de", Language::German},
        {"en-US", Language::English},
        {"EN_gb", Language::English},
        {"fr", Language::French},
        {"  fr-CA \t", Language::French},
        {"\nfr\r\n", Language::French},
        {"deu", std::nullopt},
        {"d", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"es-ES", std::nullopt},
        {"e-n", std::nullopt},
        {"en-", Language::English},
        {"fr CA", std::nullopt},
        {"\xc3\x89N", std::nullopt},
    };
    for (const auto& [code, expected] : cases) {
        EXPECT_EQ(parse_language_code(code), expected) << '"' << code << '"';
    }
}

}  // namespace

}  // namespace vyk
