// The system's file dialogs, answered by a helper thread that types into them as a user would.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "dialogs/dialogs.h"
#include "support/temp_dir.h"

namespace vyk {

namespace fs = std::filesystem;

namespace {
// Test programs run side by side: each looks only for its own dialog.
const std::string TITLE = "Vyk Orvel Testdialog " + std::to_string(GetCurrentProcessId());
const platform::FileFilter PDF = {"PDF-Dokument", {"pdf"}};

BOOL CALLBACK find_edit(HWND window, LPARAM found) {
    wchar_t name[32];
    GetClassNameW(window, name, 32);
    if (std::wstring(name) != L"Edit" || !IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// Waits for the dialog, writes the text into its file name field and presses its OK button;
// with no text it cancels the dialog instead.
std::thread answer_dialog(std::wstring text) {
    return std::thread([text] {
        for (int attempt = 0; attempt < 300; ++attempt, Sleep(100)) {
            HWND dialog = FindWindowW(nullptr, std::wstring(TITLE.begin(), TITLE.end()).c_str());
            if (!dialog) continue;
            if (text.empty()) {
                PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                return;
            }
            HWND edit = nullptr;
            EnumChildWindows(dialog, find_edit, reinterpret_cast<LPARAM>(&edit));
            if (!edit) continue;
            SetWindowTextW(edit, text.c_str());
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            return;
        }
    });
}

void touch(const fs::path& path) {
    std::FILE* file = _wfopen(path.c_str(), L"wb");
    ASSERT_TRUE(file);
    std::fclose(file);
}
}  // namespace

TEST(WindowsFileDialogs, SaveGivesTheWidePathTypedIntoIt) {
    TempDir folder;
    std::thread user = answer_dialog((folder / L"Gr\u00fc\u00dfe \u20ac.pdf").wstring());
    auto chosen = platform::show_save_dialog(TITLE, PDF, "Scan.pdf", folder.path());
    user.join();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, folder / L"Gr\u00fc\u00dfe \u20ac.pdf");
}

TEST(WindowsFileDialogs, CancelGivesNothing) {
    std::thread user = answer_dialog(L"");
    EXPECT_EQ(platform::show_save_dialog(TITLE, PDF, "Scan.pdf", std::nullopt), std::nullopt);
    user.join();
    user = answer_dialog(L"");
    EXPECT_TRUE(platform::show_open_files_dialog(TITLE, PDF, std::nullopt).empty());
    user.join();
}

TEST(WindowsFileDialogs, OpenGivesEveryChosenFile) {
    TempDir folder;
    touch(folder / L"Seite 1.pdf");
    touch(folder / L"Zo\u00eb.pdf");
    std::thread user = answer_dialog(L"\"Seite 1.pdf\" \"Zo\u00eb.pdf\"");
    auto chosen = platform::show_open_files_dialog(TITLE, PDF, folder.path());
    user.join();
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0], folder / L"Seite 1.pdf");
    EXPECT_EQ(chosen[1], folder / L"Zo\u00eb.pdf");
}

}  // namespace vyk
