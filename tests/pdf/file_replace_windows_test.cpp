// Saving over an existing PDF on Windows: the new file keeps what the old one had from the
// system (creation time, security descriptor, attributes), and a file another program holds open is
// named as the reason the save failed, with the old file untouched.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "i18n/language.h"
#include "i18n/ui_language.h"
#include "pdf/export_pdf.h"
#include "platform/file_in_use.h"
#include "platform/file_replace.h"
#include "support/error_of.h"
#include "support/temp_dir.h"
#include "support/wine.h"

namespace vyk {

namespace {
namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<JobPage> one_page() {
    auto image = std::make_shared<PageImage>(PageImage{PixelFormat::Gray8, 20, 10, {}});
    image->samples.assign(image->byte_count(), 200);
    return {JobPage{image, 72, {}}};
}

// The file as a PDF viewer keeps it open: for reading, shared for reading only.
class HeldOpen {
  public:
    explicit HeldOpen(const fs::path& path)
        : file_(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldOpen() {
        if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    }
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;
    bool open() const { return file_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE file_;
};
}  // namespace

TEST(WindowsFileReplace, TheNewFileKeepsTheOldOnesCreationTime) {
    TempDir dir;
    const fs::path path = dir / "Bericht.pdf";
    std::ofstream(path) << "old";
    // 1 January 2001, as the file system keeps times: 100 ns since 1601.
    const FILETIME created{0x5A5C4000, 0x01C073A5};
    HANDLE old = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_TRUE(SetFileTime(old, &created, nullptr, nullptr));
    CloseHandle(old);

    const std::string bytes = "new contents";
    auto replaced = platform::replace_file(
        path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(replaced) << error_of(replaced);
    EXPECT_EQ(contents(path), bytes);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

    // What the replacement takes over from the old file is Windows' own doing, which Wine
    // leaves out.
    if (running_under_wine()) GTEST_SKIP() << "Wine's ReplaceFileW keeps nothing of the old file";
    WIN32_FILE_ATTRIBUTE_DATA now{};
    ASSERT_TRUE(GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &now));
    EXPECT_EQ(CompareFileTime(&now.ftCreationTime, &created), 0);
}

TEST(WindowsFileReplace, AFileThatIsOpenElsewhereIsNamedAsTheReason) {
    TempDir dir;
    const fs::path path = dir / "Bericht.pdf";
    std::ofstream(path) << "the file the viewer shows";
    EXPECT_FALSE(platform::file_in_use(path));
    {
        HeldOpen viewer(path);
        ASSERT_TRUE(viewer.open());
        EXPECT_TRUE(platform::file_in_use(path));

        const std::uint8_t saved = UI_LANGUAGE.load();
        for (auto [language, text] : {
                 std::pair{Language::German,
                           "Die Datei wird gerade von einem anderen Programm benutzt. Bitte sie "
                           "dort schließen und erneut sichern."},
                 std::pair{Language::English,
                           "The file is being used by another program. Please close it there "
                           "and save again."},
             }) {
            UI_LANGUAGE.store(static_cast<std::uint8_t>(language));
            auto result = export_pdf(one_page(), 85, std::nullopt, std::nullopt, path);
            EXPECT_EQ(error_of(result), text);
        }
        UI_LANGUAGE.store(saved);
        EXPECT_EQ(contents(path), "the file the viewer shows");
    }
    // Only the old file is there: no replacement is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    auto result = export_pdf(one_page(), 85, std::nullopt, std::nullopt, path);
    EXPECT_TRUE(result) << error_of(result);
    EXPECT_FALSE(platform::file_in_use(path));
}

}  // namespace vyk
