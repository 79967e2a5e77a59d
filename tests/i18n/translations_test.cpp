// The translation table as data: every row follows the typography and placeholder rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "i18n/translations.h"

namespace vyk {

namespace {

// Counts hits that do not overlap, as the search goes on behind each one: "...." holds "..." once.
// `part` must not be empty, since an empty part is found again at the same place and the loop
// would not end.
std::size_t count(std::string_view text, std::string_view part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + part.size())) {
        ++n;
    }
    return n;
}

// Whether every occurrence of `mark` has `before` right in front of it (or `after` right
// behind it, when given).
bool every_mark_has(std::string_view text, std::string_view mark, std::string_view before,
                    std::string_view after = {}) {
    // A text without the mark passes, so callers need not ask first whether it is there.
    for (std::size_t at = text.find(mark); at != std::string_view::npos;
         at = text.find(mark, at + mark.size())) {
        // A mark at the very start of the text fails when `before` is given, because the empty
        // piece in front of it cannot end with a space.
        if (!before.empty() && !text.substr(0, at).ends_with(before)) return false;
        // Likewise a mark at the very end fails when `after` is given; the substr is still valid
        // there and yields an empty view.
        if (!after.empty() && !text.substr(at + mark.size()).starts_with(after)) return false;
    }
    return true;
}

// The shortcut names a text holds, in order: "Strg+Eingabe (x), Strg+Z" gives {"Eingabe", "Z"}.
std::vector<std::string> shortcut_keys(std::string_view text, std::string_view modifier) {
    std::vector<std::string> keys;
    for (std::size_t at = text.find(modifier); at != std::string_view::npos;
         at = text.find(modifier, at + 1)) {
        // A name runs up to a space, a closing bracket or the end of the text. Other punctuation
        // stays part of it: "Strg+Z." gives "Z.", which a translation matches only with the same
        // full stop.
        std::size_t end = at + modifier.size();
        while (end < text.size() && text[end] != ' ' && text[end] != ')')
            ++end;
        keys.emplace_back(text.substr(at + modifier.size(), end - at - modifier.size()));
    }
    return keys;
}

// Names without an entry, such as the letter in "Strg+Z", come back unchanged because they are the
// same in both languages.
std::string english_key_name(const std::string& german) {
    return german == "Eingabe" ? "Enter" : german == "Entf" ? "Del" : german;
}

std::string french_key_name(const std::string& german) {
    return german == "Eingabe" ? "Entrée" : german == "Entf" ? "Suppr" : german;
}

TEST(TranslationTable, HoldsOneRowPerKeyWithBothTexts) {
    std::set<std::string_view> keys;
    for (const Translation& row : TRANSLATIONS) {
        EXPECT_FALSE(row.german.empty());
        EXPECT_FALSE(row.english.empty()) << row.german;
        EXPECT_FALSE(row.french.empty()) << row.german;
        // insert() reports in `second` whether the key was new, so the second row with the same
        // German text is the one named in the failure.
        EXPECT_TRUE(keys.insert(row.german).second) << "duplicate key " << row.german;
    }
    // Pins the size of the table: adding or removing a row means changing this number too.
    EXPECT_EQ(keys.size(), 130u);
}

TEST(TranslationTable, KeepsThePlaceholdersOfEveryKey) {
    for (const Translation& row : TRANSLATIONS) {
        // The German text sets the number of placeholders that both translations must have.
        const std::size_t placeholders = count(row.german, "{}");
        EXPECT_EQ(count(row.english, "{}"), placeholders) << row.english;
        EXPECT_EQ(count(row.french, "{}"), placeholders) << row.french;
        for (std::string_view text : {row.german, row.english, row.french}) {
            // Single braces are counted as well as pairs. "{0}" has no "{}" but one "{", so 0 and
            // 1 differ and the row fails, as does one with a stray brace.
            EXPECT_EQ(count(text, "{"), placeholders) << text;
            EXPECT_EQ(count(text, "}"), placeholders) << text;
        }
    }
}

TEST(TranslationTable, WritesEllipsesAndDashesTheSameWayInEveryLanguage) {
    for (const Translation& row : TRANSLATIONS) {
        for (std::string_view text : {row.german, row.english, row.french}) {
            EXPECT_EQ(count(text, "..."), 0u) << text;
            // The ellipsis is one character with a space in front, as in "Scanner werden gesucht
            // …"; three full stops fail above.
            EXPECT_TRUE(every_mark_has(text, "…", " ")) << text;
            // The dash needs a space on both sides, so a range such as "1–3" would fail here.
            EXPECT_TRUE(every_mark_has(text, "–", " ", " ")) << text;
            EXPECT_EQ(count(text, " - "), 0u) << text;
            EXPECT_EQ(count(text, "—"), 0u) << text;
        }
        // Besides its form, the number of ellipses must agree with the German row, so a
        // translation cannot drop or add one.
        EXPECT_EQ(count(row.english, "…"), count(row.german, "…")) << row.english;
        EXPECT_EQ(count(row.french, "…"), count(row.german, "…")) << row.french;
    }
}

TEST(TranslationTable, QuotesButtonNamesInTheMarksOfEachLanguage) {
    for (const Translation& row : TRANSLATIONS) {
        // The mark “ closes a quotation in German but opens one in English. That is why the same
        // character is counted against `quoted` in both texts, while ” is looked for in the
        // English one as its closing mark.
        const std::size_t quoted = count(row.german, "„");
        EXPECT_EQ(count(row.german, "“"), quoted) << row.german;
        EXPECT_EQ(count(row.english, "“"), quoted) << row.english;
        EXPECT_EQ(count(row.english, "”"), quoted) << row.english;
        EXPECT_EQ(count(row.french, "«"), quoted) << row.french;
        EXPECT_EQ(count(row.french, "»"), quoted) << row.french;
        // The empty `before` switches off the check in front: an opening « needs its space only on
        // the inside, and so does the closing » below.
        EXPECT_TRUE(every_mark_has(row.french, "«", "", " ")) << row.french;
        EXPECT_TRUE(every_mark_has(row.french, "»", " ")) << row.french;
        // Straight quotes and apostrophes count as foreign too, so a French elision has to be
        // written with ’ and not with '.
        for (std::string_view foreign : {"„", "\"", "'"}) {
            EXPECT_EQ(count(row.english, foreign), 0u) << row.english;
            EXPECT_EQ(count(row.french, foreign), 0u) << row.french;
        }
        for (std::string_view foreign : {"“", "”"})
            EXPECT_EQ(count(row.french, foreign), 0u);
        for (std::string_view foreign : {"«", "»"})
            EXPECT_EQ(count(row.english, foreign), 0u);
    }
}

TEST(TranslationTable, PutsASpaceBeforeFrenchColonsAndSemicolons) {
    for (const Translation& row : TRANSLATIONS) {
        // Applies to every colon in the French text, so one inside a time such as "10:30" would
        // fail as well.
        EXPECT_TRUE(every_mark_has(row.french, ":", " ")) << row.french;
        EXPECT_TRUE(every_mark_has(row.french, ";", " ")) << row.french;
        EXPECT_EQ(count(row.english, " :") + count(row.english, " ;"), 0u) << row.english;
    }
}

TEST(TranslationTable, NamesTheKeysOfShortcutsInEachLanguage) {
    for (const Translation& row : TRANSLATIONS) {
        std::vector<std::string> english, french;
        // The expected names are derived from the German text in its order: "Strg+Eingabe" asks
        // for "Ctrl+Enter" and "Ctrl+Entrée". A translation must therefore name the same shortcuts
        // in the same sequence.
        for (const std::string& key : shortcut_keys(row.german, "Strg+")) {
            english.push_back(english_key_name(key));
            french.push_back(french_key_name(key));
        }
        EXPECT_EQ(shortcut_keys(row.english, "Ctrl+"), english) << row.english;
        EXPECT_EQ(shortcut_keys(row.french, "Ctrl+"), french) << row.french;
        // shortcut_keys sees only what follows a modifier, so a German name left standing alone,
        // such as "Entf", is caught here.
        for (std::string_view german : {"Strg", "Entf", "Eingabe"}) {
            EXPECT_EQ(count(row.english, german), 0u) << row.english;
            EXPECT_EQ(count(row.french, german), 0u) << row.french;
        }
    }
}

// A few rows as the rules above cannot tell them: key names, quotes and placeholders.
TEST(TranslationTable, HoldsTheFixedTextsWordForWord) {
    const std::vector<Translation> fixed = {
        {"Strg+Eingabe", "Ctrl+Enter", "Ctrl+Entrée"},
        {"Entf", "Del", "Suppr"},
        {"Bereit. Dokument einlegen und „Scannen“ wählen.",
         "Ready. Insert a document and choose “Scan”.",
         "Prêt. Placez un document et choisissez « Numériser »."},
        {"Gesichert: {} (ohne Texterkennung: {})", "Saved: {} (without text recognition: {})",
         "Enregistré : {} (sans reconnaissance de texte : {})"},
    };
    for (const Translation& expected : fixed) {
        const auto row =
            std::find_if(TRANSLATIONS.begin(), TRANSLATIONS.end(),
                         [&](const Translation& r) { return r.german == expected.german; });
        // Has to be an ASSERT: it leaves the test when the key is missing, before the end iterator
        // would be dereferenced below.
        ASSERT_NE(row, TRANSLATIONS.end()) << expected.german;
        EXPECT_EQ(row->english, expected.english);
        EXPECT_EQ(row->french, expected.french);
    }
}

}  // namespace

}  // namespace vyk
