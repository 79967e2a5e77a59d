// The user-visible texts of the scripts' error lines.

#include <gtest/gtest.h>

#include "language_guard.h"
#include "scan/wia_error_text.h"

namespace vyk {

TEST(WiaErrorText, KnowsTheTwelveConditionsWhateverTheDetail) {
    LanguageGuard german(Language::German);
    struct Case {
        const char* code;
        const char* text;
    } cases[] = {
        {"80210002", "Papierstau im Scanner. Bitte das Papier entfernen und erneut versuchen."},
        {"80210003", "Kein Papier eingelegt. Bitte ein Dokument einlegen und erneut scannen."},
        {"80210004", "Es gibt ein Problem mit dem Papier im Scanner."},
        {"80210005", "Der Scanner ist nicht bereit oder ausgeschaltet."},
        {"80210006",
         "Der Scanner ist gerade beschäftigt. Bitte einen Moment warten und erneut versuchen."},
        {"80210007", "Der Scanner wärmt noch auf. Bitte einen Moment warten."},
        {"80210008", "Am Scanner ist eine Eingabe nötig (Display oder Taste prüfen)."},
        {"8021000A", "Keine Verbindung zum Scanner. Bitte Kabel/WLAN prüfen."},
        {"8021000a", "Keine Verbindung zum Scanner. Bitte Kabel/WLAN prüfen."},
        {"8021000D", "Der Scanner wird gerade von einem anderen Programm benutzt."},
        {"80210016", "Der Scannerdeckel ist offen."},
        {"80210017", "Die Scannerlampe ist aus."},
        {"80210015", "Es wurde kein Scanner gefunden."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wia_error_text(c.code, "driver says something"), c.text) << c.code;
        EXPECT_EQ(wia_error_text(c.code, ""), c.text) << c.code;
    }
}

TEST(WiaErrorText, OtherCodesShowTheTrimmedDetailElseTheCodeAsGiven) {
    LanguageGuard german(Language::German);
    struct Case {
        const char* code;
        const char* detail;
        const char* text;
    } cases[] = {
        {"0x80210003", "  Kein Gerät  ", "Scannen fehlgeschlagen: Kein Gerät"},
        {" 80210003 ", "x", "Scannen fehlgeschlagen: x"},
        {"80040154", "\t Klasse nicht registriert\r\n",
         "Scannen fehlgeschlagen: Klasse nicht registriert"},
        {"8004abcd", "", "Scannen fehlgeschlagen (Fehler 8004abcd)."},
        {" 8004abcd", " \t\u00A0", "Scannen fehlgeschlagen (Fehler  8004abcd)."},
        {"", "", "Scannen fehlgeschlagen (Fehler )."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wia_error_text(c.code, c.detail), c.text) << c.code;
}

TEST(WiaErrorText, SpeaksTheLanguageCurrentWhenTheTextIsMade) {
    LanguageGuard english(Language::English);
    EXPECT_EQ(wia_error_text("80210002", ""),
              "Paper jam in the scanner. Please remove the paper and try again.");
    EXPECT_EQ(wia_error_text("1", " detail "), "Scanning failed: detail");
    LanguageGuard::use(Language::French);
    EXPECT_EQ(wia_error_text("80210016", ""), "Le capot du scanner est ouvert.");
    EXPECT_EQ(wia_error_text("1", ""), "Échec de la numérisation (erreur 1).");
}

}  // namespace vyk
