// Protecting and recognising as a user meets it: a password with a Latin-1 letter and text
// recognition switched on in the details; the PDF opens with that password only, and its text
// layer holds the page's words.

#include <gtest/gtest.h>

#include "journey_fixture.h"
#include "journey_pictures.h"
#include "pdf_checks.h"
#include "support/temp_dir.h"
#include "window_steps.h"

using namespace vyk;

class ProtectJourney : public JourneyTest {};

TEST_F(ProtectJourney, PasswordAndTextLayer) {
    const WallClock wall;
    TempDir out;
    write_printed_page(out / "rechnung.png",
                       {"Rechnung Nummer 2026", "Gesamtbetrag zahlbar", "innerhalb von Tagen"});
    ASSERT_TRUE(start_program({}));
    ASSERT_TRUE(add_picture(journey, out / "rechnung.png", 1));

    ASSERT_TRUE(click_word(journey, "Details", top_panel));
    ASSERT_TRUE(click_word(journey, "Texterkennung", top_panel));
    ASSERT_TRUE(click_word(journey, "Passwort", top_panel));
    journey.type("Schlüssel7");
    journey.key("Tab");

    ASSERT_TRUE(save_with_ctrl_s(journey, out / "Geschuetzt.pdf", out / "Geschuetzt.pdf"));
    const auto pdf = out / "Geschuetzt.pdf";
    // The standard security handler takes the password in Latin-1: "ü" is one byte.
    const std::string latin1 =
        "Schl\xfc"
        "ssel7";
    EXPECT_NE(run_command({"qpdf", "--check", pdf.string()}).exit_code, 0);
    EXPECT_FALSE(pdf_text(pdf));
    EXPECT_FALSE(pdf_text(pdf, 0, "Schlussel7"));
    EXPECT_TRUE(qpdf_check_clean(pdf, latin1));
    const auto text = pdf_text(pdf, 0, latin1);
    ASSERT_TRUE(text);
    for (const char* word : {"Rechnung", "2026", "Gesamtbetrag", "zahlbar", "Tagen"})
        EXPECT_NE(text->find(word), std::string::npos) << word << " not in: " << *text;
}
