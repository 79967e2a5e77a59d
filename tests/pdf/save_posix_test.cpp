// Starting a save: the password rule, the dialog's proposal, the extension, the snapshot and
// the save thread's one message.

#include <gtest/gtest.h>

#include "main/app.h"
#include "main/save.h"
#include "pdf_tools.h"
#include "raster/codecs.h"
#include "support/error_of.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/test_app.h"
#include "ui/kit/file_commands.h"

namespace vyk {

namespace {
namespace fs = std::filesystem;

// The limit of 32 counts characters, not bytes: 32 two-byte umlauts pass, 33 plain letters do not.
// Length is not the only test, as the short password with a euro sign is refused too. An empty
// password is usable and means a PDF without one.
TEST(StartPdfSave, PasswordRule) {
    std::string umlauts;
    for (int i = 0; i < 32; ++i)
        umlauts += "\xC3\xB6";  // 32 characters, 64 bytes
    struct Case {
        std::string password;
        bool usable;
    } cases[] = {{"", true},
                 {std::string(32, 'a'), true},
                 {std::string(33, 'a'), false},
                 {"K\xC3\xB6nig", true},
                 {umlauts, true},
                 {"5 \xE2\x82\xAC", false},
                 {"\xFF", false}};  // not UTF-8 at all
    for (const Case& c : cases)
        EXPECT_EQ(password_is_usable(c.password), c.usable) << c.password;
}

// Nobody operates a dialog here, so each call has to return before it would wait for one. Having
// no pages or a running scan ends the start silently; an unusable password is the one refusal that
// shows an error.
TEST(StartPdfSave, RefusalsChangeNothingOrOnlyTheStatus) {
    App empty = app_with_pages(0);
    start_pdf_save(empty);
    EXPECT_FALSE(empty.saving);

    App busy = app_with_pages(1);
    busy.modified = true;
    busy.scanning = true;
    start_pdf_save(busy);
    EXPECT_TRUE(busy.modified);
    EXPECT_EQ(busy.status, StatusLine{});

    App refused = app_with_pages(1);
    refused.modified = true;
    refused.password = std::string(33, 'x');
    start_pdf_save(refused);
    EXPECT_EQ(refused.status.kind, StatusKind::Error);
    EXPECT_NE(refused.status.text, "");
    EXPECT_TRUE(refused.modified);
    // The refused password stays in the app as it was typed.
    EXPECT_EQ(refused.password, std::string(33, 'x'));
}

TEST(StartPdfSave, ProposalOfTheDialog) {
    TempDir home;
    fs::create_directory(home / "Documents");
    ScopedEnv env;
    // The proposed name contains the local time, so the zone is fixed to UTC. USERPROFILE has to
    // go because it takes precedence over HOME.
    env.set("TZ", "UTC").unset("USERPROFILE").set("HOME", home.path());
    // Makes the C library take up the new TZ before the time is converted.
    tzset();
    std::time_t march_7_2025_14_05 = 1741356300;
    SaveProposal first = propose_save_location(std::nullopt, march_7_2025_14_05);
    EXPECT_EQ(first.file_name, "Scan 2025-03-07 14.05.pdf");
    EXPECT_EQ(first.folder, home / "Documents");

    // With an earlier path, both name and folder come from it and the time plays no part, so 0
    // will do. The folder is returned although nothing here creates it.
    SaveProposal next = propose_save_location(fs::path("/some/folder/Bericht.pdf"), 0);
    EXPECT_EQ(next.file_name, "Bericht.pdf");
    EXPECT_EQ(next.folder, fs::path("/some/folder"));
}

// USERPROFILE decides alone whenever it is set, and HOME counts only without it. The folder must
// exist to be returned: the same call gives nothing before Documents is created in the profile and
// its path afterwards.
TEST(StartPdfSave, DocumentsFolderOfTheUserProfile) {
    TempDir profile_dir, home_dir;
    fs::create_directory(home_dir / "Documents");
    {
        ScopedEnv env;
        env.unset("USERPROFILE").set("HOME", home_dir.path());
        EXPECT_EQ(default_documents_folder(), home_dir / "Documents");
    }
    {
        // A profile without Documents: HOME is not tried.
        ScopedEnv env;
        env.set("USERPROFILE", profile_dir.path()).set("HOME", home_dir.path());
        EXPECT_EQ(default_documents_folder(), std::nullopt);
        fs::create_directory(profile_dir / "Documents");
        EXPECT_EQ(default_documents_folder(), profile_dir / "Documents");
    }
    ScopedEnv env;
    env.unset("USERPROFILE").unset("HOME");
    EXPECT_EQ(default_documents_folder(), std::nullopt);
}

// Whatever follows the last dot counts as the extension and is replaced, so a typed time loses its
// minutes: "14.05" ends up as "14.pdf". An extension that is already pdf keeps its upper or lower
// case, and a leading dot starts a name rather than an extension, so ".profil" gets ".pdf"
// appended.
TEST(StartPdfSave, ExtensionBecomesPdf) {
    struct Case {
        const char *chosen, *saved;
    } cases[] = {{"/d/Bericht", "/d/Bericht.pdf"},
                 {"/d/Bericht.PDF", "/d/Bericht.PDF"},
                 {"/d/Bericht.txt", "/d/Bericht.pdf"},
                 {"/d/Scan 2025-03-07 14.05", "/d/Scan 2025-03-07 14.pdf"},
                 {"/d/Bericht 10.30", "/d/Bericht 10.pdf"},
                 {"/d/.profil", "/d/.profil.pdf"}};
    for (const Case& c : cases)
        EXPECT_EQ(with_pdf_extension(c.chosen), fs::path(c.saved));
}

// The job takes its own copy of the settings and annotations but shares the page images. The path
// already gets its extension here, before the save runs.
TEST(StartPdfSave, JobIsASnapshot) {
    App app = app_with_pages(2);
    app.password = "geheim";
    app.quality = PdfQuality::High;
    app.ocr = true;
    app.language = Language::French;
    SaveJob job = make_save_job(app, "/d/Bericht");
    EXPECT_EQ(job.path, fs::path("/d/Bericht.pdf"));
    EXPECT_EQ(job.password, "geheim");
    EXPECT_EQ(job.quality, PdfQuality::High);
    EXPECT_EQ(job.ocr_language, "fr-FR");
    ASSERT_EQ(job.pages.size(), 2u);
    EXPECT_EQ(job.pages[1].image, app.pages[1].image);  // shared, not copied
    EXPECT_EQ(job.pages[1].dpi, 150.0f);

    // Editing goes on without touching the job.
    app.pages[0].annotations[0].points[0] = {0.9f, 0.9f};
    // The job still holds the point as it was when the job was made, so the annotations and their
    // points are copied in depth.
    EXPECT_EQ(job.pages[0].annotations[0].points[0], (Point{0.1f, 0.1f}));

    // Switched-off OCR and an empty password both become nullopt in the job, even though the app's
    // language is still set to French.
    app.ocr = false;
    app.password.clear();
    SaveJob plain = make_save_job(app, "/d/x.pdf");
    EXPECT_EQ(plain.ocr_language, std::nullopt);
    EXPECT_EQ(plain.password, std::nullopt);
}

TEST(StartPdfSave, SaveThreadReportsTheWrittenFile) {
    TempDir dir;
    App app = app_with_pages(2);
    app.modified = true;
    app.quality = PdfQuality::Small;
    // Enters after the dialog, with the path already chosen. The flags checked next change at the
    // start of the save, not when its message arrives: modified is cleared at once, so an edit
    // made during the save can set it again.
    start_save_to(app, dir / "Bericht 10.30");
    EXPECT_TRUE(app.saving);
    EXPECT_FALSE(app.modified);
    EXPECT_EQ(app.status.kind, StatusKind::Info);

    PdfSaved saved = wait_for_save(app);
    ASSERT_TRUE(saved.result.has_value()) << saved.result.error();
    const SavedPdf& pdf = saved.result.value();
    EXPECT_EQ(pdf.path, dir / "Bericht 10.pdf");
    EXPECT_EQ(pdf.ocr_warning, std::nullopt);
    CommandResult check = run_command({"qpdf", "--check", pdf.path.string()});
    EXPECT_EQ(check.exit_code, 0) << check.output;
}

// The folder "missing" is not created for the save. The failure arrives in the thread's message,
// just as a success does, and carries the system's error text.
TEST(StartPdfSave, SaveThreadReportsTheError) {
    TempDir dir;
    App app = app_with_pages(1);
    start_save_to(app, dir / "missing" / "Bericht.pdf");
    PdfSaved saved = wait_for_save(app);
    ASSERT_FALSE(saved.result.has_value());
    EXPECT_EQ(error_of(saved.result), "No such file or directory (os error 2)");
}

TEST(RunSaveJob, QualitySettingPicksTheJpegQuality) {
    TempDir dir;
    auto [tx, rx] = make_channel<AppMessage>();
    SharedImage image = gray_image();
    // The last case is a quality value other than the three named ones; it gets the same JPEG
    // quality as High, 95.
    struct Case {
        PdfQuality quality;
        int jpeg;
    } cases[] = {{PdfQuality::Small, 65},
                 {PdfQuality::Standard, 85},
                 {PdfQuality::High, 95},
                 {PdfQuality(7), 95}};
    for (const Case& c : cases) {
        fs::path path = dir / "q.pdf";
        // Called directly, without a thread, so its message is already waiting when the call
        // returns. There is no password because encryption would hide the JPEG bytes from the
        // search below.
        run_save_job(SaveJob{tx, {JobPage{image, 72, {}}}, path, std::nullopt, c.quality, {}});
        // Takes this round's message out of the channel, so the next round cannot pass on an old
        // one.
        ASSERT_TRUE(rx.try_receive());
        auto bytes = read_file_bytes(path);
        // Encoding the same image at the expected quality and finding exactly those bytes in the
        // PDF proves which quality was used, and that the JPEG data went in unchanged.
        auto jpeg = encode_jpeg(*image, c.jpeg).value();
        EXPECT_NE(std::search(bytes.begin(), bytes.end(), jpeg.begin(), jpeg.end()), bytes.end())
            << c.jpeg;
    }
}
}  // namespace

}  // namespace vyk
