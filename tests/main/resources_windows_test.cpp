// What vyk-orvel.exe carries for Windows before it runs: its manifest and its icon, read from
// the built program as Windows reads them.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace vyk {

namespace {
// Loads the program as a data file, so its resources can be read without running any of its code.
// The module stays loaded for the length of one test, and the spans from resource() point into it,
// so they must not outlive TearDown.
class ProgramResources : public testing::Test {
  protected:
    void SetUp() override {
        exe_ = LoadLibraryExW(std::filesystem::path(VYK_APP_BINARY).c_str(), nullptr,
                              LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(exe_, nullptr) << VYK_APP_BINARY;
    }
    void TearDown() override {
        // TearDown also runs when the assertion in SetUp has failed, and then there is no handle
        // to free.
        if (exe_) FreeLibrary(exe_);
    }

    // The bytes of one resource, empty when there is none.
    std::span<const std::uint8_t> resource(LPCWSTR type, LPCWSTR name) const {
        // FindResourceW takes the name before the type, the reverse of this helper's order.
        HRSRC found = FindResourceW(exe_, name, type);
        if (!found) return {};
        HGLOBAL loaded = LoadResource(exe_, found);
        // The pointer leads straight into the loaded module, so there is nothing to copy, unlock
        // or free.
        return {static_cast<const std::uint8_t*>(LockResource(loaded)),
                SizeofResource(exe_, found)};
    }

    HMODULE exe_ = nullptr;
};

#pragma pack(push, 2)
// One image of an icon group as the resource compiler stores it.
struct GroupIconEntry {
    // Packed to 2 bytes, an entry takes 14 bytes. Default alignment would pad it to 16, and every
    // entry after the first would be read from the wrong place.
    BYTE width, height, colours, reserved;
    WORD planes, bits;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)
}  // namespace

TEST_F(ProgramResources, TheManifestDeclaresWindows10LongPathsScalingAndCommonControls) {
    auto bytes = resource(RT_MANIFEST, MAKEINTRESOURCEW(1));
    const std::string manifest(bytes.begin(), bytes.end());
    ASSERT_FALSE(manifest.empty()) << "no manifest";
    for (
        const char* part : {
            R"(<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>)",
            R"(<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true</longPathAware>)",
            ">PerMonitorV2, PerMonitor</dpiAwareness>",
            R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")",
            R"(<requestedExecutionLevel level="asInvoker" uiAccess="false"/>)",
        }) {
        // This is a plain text search, so a changed attribute order or spacing in the manifest
        // fails even if the meaning is the same.
        EXPECT_NE(manifest.find(part), std::string::npos) << part;
    }
}

TEST_F(ProgramResources, TheFirstIconHoldsTheWindowIconAndItsSmallSizes) {
    auto group = resource(RT_GROUP_ICON, MAKEINTRESOURCEW(1));
    ASSERT_GE(group.size(), 6u) << "no icon";
    // The group starts with three 16-bit words, 6 bytes in all, and the third is the number of
    // images.
    const WORD count = reinterpret_cast<const WORD*>(group.data())[2];
    // Eight images give 6 + 8 * 14 = 118 bytes. Checking this first keeps the entry reads within
    // the resource.
    ASSERT_EQ(group.size(), 6 + count * sizeof(GroupIconEntry));
    const auto* entries = reinterpret_cast<const GroupIconEntry*>(group.data() + 6);
    std::vector<int> sides;
    // The width is a single byte, so 256 does not fit and is stored as 0.
    for (WORD i = 0; i < count; ++i)
        sides.push_back(entries[i].width == 0 ? 256 : entries[i].width);
    EXPECT_EQ(sides, (std::vector<int>{16, 20, 24, 32, 40, 48, 64, 256}));

    // The largest is the window icon's own PNG, byte for byte.
    std::ifstream png(
        std::filesystem::path(VYK_SOURCE_DIR) / "assets" / "icons" / "window_icon.png",
        std::ios::binary);
    const std::vector<std::uint8_t> window_icon{std::istreambuf_iterator<char>(png), {}};
    // The sizes ascend, so the last entry is the 256 one. Its id names the separate resource that
    // holds the pixels.
    auto largest = resource(RT_ICON, MAKEINTRESOURCEW(entries[count - 1].id));
    // With both ends given, std::equal also compares the lengths, so a shortened copy fails.
    EXPECT_TRUE(std::equal(largest.begin(), largest.end(), window_icon.begin(), window_icon.end()));
    EXPECT_NE(LoadImageW(exe_, MAKEINTRESOURCEW(1), IMAGE_ICON, 32, 32, 0), nullptr);
}

}  // namespace vyk
