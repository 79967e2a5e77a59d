// Writing the finished file: an existing file is only ever replaced whole.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "pdf_tools.h"
#include "platform/file_replace.h"
#include "support/error_of.h"
#include "support/temp_dir.h"

namespace vyk {

namespace {
namespace fs = std::filesystem;

std::vector<fs::path> names_in(const fs::path& folder) {
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

const std::vector<std::uint8_t> OLD = {'o', 'l', 'd'};
const std::vector<std::uint8_t> NEW = {'n', 'e', 'w'};

// Holds the size a process may write to one file, as a full disk would.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

  private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

TEST(ReplaceFile, FailedWriteLeavesTheOldFile) {
    TempDir dir;
    write_file_bytes(dir / "a.pdf", OLD);
    std::vector<std::uint8_t> big(1 << 20, 'x');
    Result<void> replaced;
    {
        FileSizeLimit limit(4096);
        replaced = platform::replace_file(dir / "a.pdf", big);
    }
    EXPECT_EQ(error_of(replaced), "File too large (os error 27)");
    EXPECT_EQ(read_file_bytes(dir / "a.pdf"), OLD);
    EXPECT_EQ(names_in(dir.path()), std::vector<fs::path>{"a.pdf"});
}

// More pieces than one writev call takes, some empty, of sizes that split across calls.
std::vector<std::vector<std::uint8_t>> numbered_pieces(std::size_t count) {
    std::vector<std::vector<std::uint8_t>> pieces(count);
    for (std::size_t i = 0; i < count; ++i)
        pieces[i].assign(i % 7 == 0 ? 0 : 1 + i % 300, std::uint8_t(i));
    return pieces;
}

std::vector<std::uint8_t> joined(const std::vector<std::vector<std::uint8_t>>& pieces) {
    std::vector<std::uint8_t> bytes;
    for (const auto& piece : pieces)
        bytes.insert(bytes.end(), piece.begin(), piece.end());
    return bytes;
}

TEST(ReplaceFile, PiecesAreWrittenOneAfterTheOther) {
    TempDir dir;
    write_file_bytes(dir / "a.pdf", OLD);
    auto pieces = numbered_pieces(3000);
    EXPECT_EQ(error_of(platform::replace_file(dir / "a.pdf", pieces)), "");
    EXPECT_EQ(read_file_bytes(dir / "a.pdf"), joined(pieces));
    EXPECT_EQ(names_in(dir.path()), std::vector<fs::path>{"a.pdf"});

    // A short write stops in the middle of a piece; the next call fails.
    Result<void> replaced;
    {
        FileSizeLimit limit(4096 + 5);
        replaced = platform::replace_file(dir / "a.pdf", numbered_pieces(200));
    }
    EXPECT_EQ(error_of(replaced), "File too large (os error 27)");
    EXPECT_EQ(read_file_bytes(dir / "a.pdf"), joined(pieces));
    EXPECT_EQ(names_in(dir.path()), std::vector<fs::path>{"a.pdf"});
}

TEST(ReplaceFile, FailedRenameRemovesTheNewFile) {
    TempDir dir;
    fs::create_directory(dir / "a.pdf");
    write_file_bytes(dir / "a.pdf" / "inside", OLD);
    EXPECT_EQ(error_of(platform::replace_file(dir / "a.pdf", OLD)), "Is a directory (os error 21)");
    EXPECT_EQ(names_in(dir.path()), std::vector<fs::path>{"a.pdf"});
    EXPECT_EQ(read_file_bytes(dir / "a.pdf" / "inside"), OLD);
}

TEST(ReplaceFile, KeepsPermissionsAndWritesThroughLinks) {
    TempDir dir;
    write_file_bytes(dir / "a.pdf", OLD);
    fs::permissions(dir / "a.pdf", fs::perms(0640));
    EXPECT_EQ(error_of(platform::replace_file(dir / "a.pdf", NEW)), "");
    EXPECT_EQ(fs::status(dir / "a.pdf").permissions(), fs::perms(0640));
    EXPECT_EQ(read_file_bytes(dir / "a.pdf"), NEW);

    fs::create_directory(dir / "real");
    write_file_bytes(dir / "real" / "b.pdf", OLD);
    fs::create_symlink("real/b.pdf", dir / "link.pdf");
    EXPECT_EQ(error_of(platform::replace_file(dir / "link.pdf", NEW)), "");
    EXPECT_TRUE(fs::is_symlink(dir / "link.pdf"));
    EXPECT_EQ(read_file_bytes(dir / "real" / "b.pdf"), NEW);
    EXPECT_EQ(names_in(dir / "real"), std::vector<fs::path>{"b.pdf"});
}
// A link that points nowhere yet stays a link: the file is made where it points. One into a
// folder that does not exist is refused, and the link stays as it was.
TEST(ReplaceFile, WritesWhereADanglingLinkPoints) {
    TempDir dir;
    fs::create_symlink("new.pdf", dir / "link.pdf");
    EXPECT_EQ(error_of(platform::replace_file(dir / "link.pdf", NEW)), "");
    EXPECT_TRUE(fs::is_symlink(dir / "link.pdf"));
    EXPECT_EQ(read_file_bytes(dir / "new.pdf"), NEW);

    fs::create_symlink("missing/x.pdf", dir / "nowhere.pdf");
    EXPECT_EQ(error_of(platform::replace_file(dir / "nowhere.pdf", NEW)),
              "No such file or directory (os error 2)");
    EXPECT_TRUE(fs::is_symlink(dir / "nowhere.pdf"));

    fs::create_symlink("loop_b.pdf", dir / "loop_a.pdf");
    fs::create_symlink("loop_a.pdf", dir / "loop_b.pdf");
    EXPECT_EQ(error_of(platform::replace_file(dir / "loop_a.pdf", NEW)),
              "Too many levels of symbolic links (os error 40)");
    EXPECT_TRUE(fs::is_symlink(dir / "loop_a.pdf"));
}

// Every name the system allows can be saved: the replacement's own name stays within the
// limit, whatever the target's length or characters.
TEST(ReplaceFile, NamesUpToTheSystemsLimit) {
    TempDir dir;
    const std::string umlauts = [] {
        std::string text;
        for (int i = 0; i < 125; ++i)
            text += "\xC3\xA4";
        return text;
    }();
    for (const std::string& name : {std::string(251, 'a') + ".pdf", umlauts + "x.pdf"}) {
        ASSERT_EQ(name.size(), 255u);
        EXPECT_EQ(error_of(platform::replace_file(dir / name, NEW)), "");
        EXPECT_EQ(read_file_bytes(dir / name), NEW);
    }
    EXPECT_EQ(names_in(dir.path()).size(), 2u);
}

// A save that was killed leaves its replacement behind; the next save of that file removes it,
// and nothing of another file's.
TEST(ReplaceFile, ALaterSaveRemovesWhatAKilledOneLeftBehind) {
    TempDir dir;
    write_file_bytes(dir / "a.pdf", OLD);
    for (const char* name : {".a.pdf.0123456789ab.tmp", ".b.pdf.0123456789ab.tmp",
                             ".a.pdf.notours.tmp", "a.pdf.0123456789ab.tmp"}) {
        write_file_bytes(dir / name, OLD);
    }
    EXPECT_EQ(error_of(platform::replace_file(dir / "a.pdf", NEW)), "");
    EXPECT_EQ(names_in(dir.path()),
              (std::vector<fs::path>{".a.pdf.notours.tmp", ".b.pdf.0123456789ab.tmp", "a.pdf",
                                     "a.pdf.0123456789ab.tmp"}));
}

// A file-size limit fails the write with its error text; the program is not ended by SIGXFSZ.
TEST(ReplaceFileDeathTest, AFileSizeLimitFailsTheWriteInsteadOfEndingTheProgram) {
    TempDir dir;
    write_file_bytes(dir / "a.pdf", OLD);
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 4096;
            setrlimit(RLIMIT_FSIZE, &limit);
            auto error = platform::replace_file(dir / "a.pdf", std::vector<std::uint8_t>(1 << 20));
            std::exit(error_of(error) == "File too large (os error 27)" ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(read_file_bytes(dir / "a.pdf"), OLD);
}
}  // namespace

}  // namespace vyk
