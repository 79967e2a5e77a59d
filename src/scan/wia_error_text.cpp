/*
 * Chooses the sentence shown for a failed scan from the script's error code and detail. A code
 * found in the table decides alone, and the detail is then ignored. Otherwise the trimmed detail
 * is shown, or the code itself when no detail is left.
 */
#include "scan/wia_error_text.h"

#include <array>
#include <utility>

#include "i18n/translate.h"
#include "i18n/utf8.h"

namespace vyk {

namespace {
// The WIA HRESULTs (facility 0x21) with the German key of their message.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> WIA_ERROR_TEXTS = {{
    {"80210002", "Papierstau im Scanner. Bitte das Papier entfernen und erneut versuchen."},
    {"80210003", "Kein Papier eingelegt. Bitte ein Dokument einlegen und erneut scannen."},
    {"80210004", "Es gibt ein Problem mit dem Papier im Scanner."},
    {"80210005", "Der Scanner ist nicht bereit oder ausgeschaltet."},
    {"80210006",
     "Der Scanner ist gerade beschäftigt. Bitte einen Moment warten und erneut versuchen."},
    {"80210007", "Der Scanner wärmt noch auf. Bitte einen Moment warten."},
    {"80210008", "Am Scanner ist eine Eingabe nötig (Display oder Taste prüfen)."},
    {"8021000A", "Keine Verbindung zum Scanner. Bitte Kabel/WLAN prüfen."},
    {"8021000D", "Der Scanner wird gerade von einem anderen Programm benutzt."},
    {"80210016", "Der Scannerdeckel ist offen."},
    {"80210017", "Die Scannerlampe ist aus."},
    {"80210015", "Es wurde kein Scanner gefunden."},
}};

// Changes only a to z, whatever the locale, and leaves other bytes as they are, so UTF-8 text
// passes through intact.
std::string ascii_upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    }
    return out;
}
}  // namespace

std::string wia_error_text(std::string_view code, std::string_view detail) {
    // The table spells its hex digits in capitals, so "8021000a" must become "8021000A" to match.
    // The whole code is compared: one with a "0x" prefix finds no entry.
    std::string upper = ascii_upper(code);
    for (const auto& [known_code, key] : WIA_ERROR_TEXTS) {
        if (upper == known_code) return std::string(translate(key));
    }
    std::string trimmed = trim_white_space(detail);
    // Trimming comes before the test, so a detail of nothing but white space counts as absent.
    if (!trimmed.empty()) return translate_format("Scannen fehlgeschlagen: {}", {trimmed});
    return translate_format("Scannen fehlgeschlagen (Fehler {}).", {code});
}

}  // namespace vyk
