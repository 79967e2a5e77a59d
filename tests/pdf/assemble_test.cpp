// The byte layout of the files we write: header, object numbers and offsets, cross-reference
// table, trailer, information strings and encryption.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "crypt/hex.h"
#include "pdf/assemble_pdf.h"
#include "support/error_of.h"

namespace vyk {

namespace {
std::string text_of(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The assembler copies the JPEG bytes without decoding them, so any text will do. At the default
// 72 dpi a pixel is one point, and the MediaBox repeats the pixel size.
PreparedPage page(std::uint32_t width, std::uint32_t height, float dpi = 72,
                  std::string content = {}, std::string jpeg = "JPEGDATA", bool gray = false) {
    return {Bytes(jpeg.begin(), jpeg.end()),
            Bytes(content.begin(), content.end()),
            width,
            height,
            dpi,
            gray};
}

std::string assemble(std::vector<PreparedPage> pages, std::string_view title = "t",
                     const std::optional<EncryptionState>& encryption = std::nullopt) {
    auto result = assemble_pdf(std::move(pages), title, encryption);
    EXPECT_TRUE(result.has_value()) << error_of(result);
    // The pieces are joined in order, since the offsets in the cross-reference table count from
    // the start of the whole file.
    std::string file;
    for (const Bytes& piece : result.value())
        file += text_of(piece);
    return file;
}

EncryptionState encryption() {
    return setup_encryption("geheim").value();
}

// Where "N 0 obj" begins for every N, in file order.
std::vector<std::pair<int, std::size_t>> object_starts(const std::string& file) {
    std::vector<std::pair<int, std::size_t>> starts;
    // The number has to stand at the start of the file or of a line, so "0 obj" inside other text
    // does not count. Position 1 is that of the digits, which is where the table has to point, not
    // that of the line break before them.
    std::regex header(R"((?:^|\n)(\d+) 0 obj\n)");
    for (auto it = std::sregex_iterator(file.begin(), file.end(), header);
         it != std::sregex_iterator(); ++it) {
        std::size_t at = std::size_t(it->position(1));
        starts.push_back({std::stoi((*it)[1]), at});
    }
    return starts;
}

// The offsets listed in the cross-reference table, by object number (entry 0 included).
std::vector<std::size_t> xref_offsets(const std::string& file) {
    // The search runs from the end, as a reader's does; the 10 below is the length of
    // "startxref\n".
    std::size_t startxref = file.rfind("startxref\n");
    std::size_t xref = std::stoul(file.substr(startxref + 10));
    EXPECT_EQ(file.compare(xref, 5, "xref\n"), 0);
    // Skips "xref\n" and "0 ", seven bytes, to reach the number of entries.
    std::size_t count = std::stoul(file.substr(xref + 7));
    std::size_t entries = file.find('\n', xref + 5) + 1;
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < count; ++i) {
        // Each entry is exactly 20 bytes: ten digits of offset, a blank, five digits of
        // generation, a blank, the letter and a two-byte line end. That is why entry i can be
        // found by multiplication.
        std::string entry = file.substr(entries + 20 * i, 20);
        EXPECT_EQ(entry.size(), 20u);
        offsets.push_back(std::stoul(entry.substr(0, 10)));
    }
    return offsets;
}

// `size` includes entry 0, which belongs to no object. The document has three objects of its own
// and three per page: one page gives 1 + 3 + 3 = 7, three pages give 13, and encryption adds one
// more.
void expect_offsets_match(const std::string& file, int size) {
    auto starts = object_starts(file);
    auto offsets = xref_offsets(file);
    ASSERT_EQ(int(offsets.size()), size);
    ASSERT_EQ(int(starts.size()), size - 1);
    for (int i = 0; i < size - 1; ++i) {
        EXPECT_EQ(starts[i].first, i + 1) << "objects are written in number order";
        // Entry 0 shifts the table by one against the list of objects found.
        EXPECT_EQ(offsets[i + 1], starts[i].second) << "object " << i + 1;
    }
}

TEST(AssemblePdf, PlainOnePageDocument) {
    std::string file = assemble({page(2480, 3508, 300)}, "Bericht");
    // The header is 9 + 6 = 15 bytes, hence object 1 at offset 15 here and in the table below. The
    // four bytes above 127 mark the file as binary for programs that guess.
    EXPECT_EQ(file.substr(0, 15), "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    EXPECT_EQ(file.substr(15, 8), "1 0 obj\n");
    expect_offsets_match(file, 7);
    EXPECT_NE(file.find("xref\n0 7\n0000000000 65535 f \n0000000015 00000 n \n"),
              std::string::npos);
    EXPECT_NE(file.find("<< /Type /Pages /Count 1 /Kids [4 0 R] >>"), std::string::npos);
    // 2480 pixels at 300 dpi are 2480 / 300 * 72 = 595.20 points, and 3508 are 841.92.
    EXPECT_NE(file.find("/MediaBox [0 0 595.20 841.92]"), std::string::npos);
    EXPECT_NE(file.find("3 0 obj\n<< /Title (Bericht) /Producer (Vyk Orvel) /Creator (Vyk Orvel) "
                        ">>\nendobj\n"),
              std::string::npos);

    // Without words or annotations the content stream is exactly the image placement.
    EXPECT_NE(file.find("5 0 obj\n<< /Length 37 >>\nstream\nq 595.20 0 0 841.92 0 0 cm /Im0 Do "
                        "Q\nendstream\nendobj\n6 0 obj\n"),
              std::string::npos);
    EXPECT_NE(file.find("6 0 obj\n<< /Type /XObject /Subtype /Image /Width 2480 /Height 3508 "
                        "/ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length 8 "
                        ">>\nstream\nJPEGDATA\nendstream\nendobj\n"),
              std::string::npos);

    // The first match is the table itself, because "startxref" comes after it.
    std::size_t xref = file.find("xref\n");
    EXPECT_EQ(file.substr(file.find("trailer\n")),
              "trailer\n<< /Size 7 /Root 1 0 R /Info 3 0 R >>\nstartxref\n" + std::to_string(xref) +
                  "\n%%EOF\n");
}

TEST(AssemblePdf, PagesAreNumberedInOrder) {
    std::string file =
        assemble({page(72, 72, 72, "% a\n", "A", true), page(144, 72), page(72, 144, 72, "% c\n")});
    expect_offsets_match(file, 13);
    // Each page takes three numbers in a row, page object, content and image: 4 to 6, 7 to 9 and
    // 10 to 12. So /Contents 11 0 R below belongs to the third page.
    EXPECT_NE(file.find("<< /Type /Pages /Count 3 /Kids [4 0 R 7 0 R 10 0 R] >>"),
              std::string::npos);
    EXPECT_NE(file.find("7 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 144.00 72.00] "
                        "/Resources << /XObject << /Im0 9 0 R >>"),
              std::string::npos);
    EXPECT_NE(file.find("/Contents 11 0 R >>"), std::string::npos);
    // The placement line is 35 bytes with its line break and "% a\n" adds 4, giving 39.
    EXPECT_NE(file.find("<< /Length 39 >>\nstream\nq 72.00 0 0 72.00 0 0 cm /Im0 Do Q\n% "
                        "a\nendstream"),
              std::string::npos);
    EXPECT_NE(file.find("/ColorSpace /DeviceGray"), std::string::npos);
}

TEST(AssemblePdf, EmptyDocumentKeepsItsStructure) {
    std::string file = assemble({}, "");
    // Catalogue, page tree and information are written even without pages: three objects and entry
    // 0.
    expect_offsets_match(file, 4);
    EXPECT_NE(file.find("<< /Type /Pages /Count 0 /Kids [] >>"), std::string::npos);
    EXPECT_NE(file.find("<< /Title () /Producer"), std::string::npos);
    EXPECT_NE(file.find("<< /Size 4 /Root 1 0 R /Info 3 0 R >>"), std::string::npos);
}

TEST(AssemblePdf, PlainTitleKeepsPrintableAsciiEscaped) {
    std::string file = assemble({}, "Rechnung (Kopie) M\xC3\xA4rz \\ \t~");
    // Parentheses and the backslash are escaped because they have a meaning in PDF strings. Both
    // bytes of the "ä" and the tab fall outside printable ASCII and are left out, so "März"
    // becomes "Mrz".
    EXPECT_NE(file.find("/Title (Rechnung \\(Kopie\\) Mrz \\\\ ~)"), std::string::npos);
}

TEST(AssemblePdf, EncryptedDocument) {
    EncryptionState state = encryption();
    std::string file = assemble({page(100, 100, 72, "% words\n")}, "M\xC3\xA4rz", state);
    // One page makes six objects, and the encryption dictionary follows as object 7, so the table
    // has 8 entries.
    expect_offsets_match(file, 8);

    std::smatch m;
    std::string id = to_hex(state.document_id);
    ASSERT_TRUE(std::regex_search(
        file, m,
        std::regex(R"(trailer\n<< /Size 8 /Root 1 0 R /Info 3 0 R /Encrypt 7 0 R )"
                   R"(/ID \[<([0-9a-f]{32})> <([0-9a-f]{32})>\] >>)")));
    // The file identifier is written twice, and both halves have to be the one in the state.
    EXPECT_EQ(m[1], id);
    EXPECT_EQ(m[2], id);

    EXPECT_NE(file.find("7 0 obj\n<< /Filter /Standard /V 4 /R 4 /Length 128 /CF << /StdCF << "
                        "/AuthEvent /DocOpen /CFM /AESV2 /Length 16 >> >> /StmF /StdCF /StrF "
                        "/StdCF /O <" +
                        to_hex(state.owner_entry) + "> /U <" + to_hex(state.user_entry) +
                        "> /P -4 >>\nendobj\nxref\n"),
              std::string::npos);

    // The information strings: the title in UTF-16BE with its mark (ten bytes) and "Vyk Orvel"
    // fit one block; every encryption has its own initialisation vector.
    ASSERT_TRUE(std::regex_search(
        file, m,
        std::regex(
            R"(<< /Title <([0-9a-f]+)> /Producer <([0-9a-f]+)> /Creator <([0-9a-f]+)> >>)")));
    // 64 hex digits are 32 bytes: 16 of initialisation vector and one block of 16.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(m[i].length(), 64);
    // Both hold the same text in the same object, so equal results would mean that the vector was
    // used twice.
    EXPECT_NE(m[2], m[3]);

    // Every stream is an initialisation vector and whole blocks.
    std::regex length(R"(/Length (\d+) >>\nstream\n)");
    int streams = 0;
    for (auto it = std::sregex_iterator(file.begin(), file.end(), length);
         it != std::sregex_iterator(); ++it, ++streams) {
        int n = std::stoi((*it)[1]);
        EXPECT_EQ(n % 16, 0);
        // Padding makes even short data fill a block, so with the vector nothing is below 32
        // bytes.
        EXPECT_GE(n, 32);
        std::size_t data = std::size_t(it->position() + it->length());
        // The length has to lead exactly to the end of the data, with or without a line break
        // before "endstream".
        EXPECT_EQ(file.compare(data + n, 10, "endstream\n") == 0 ||
                      file.compare(data + n, 11, "\nendstream\n") == 0,
                  true);
    }
    // The page's content and its image; the checks below look for the plain text of each.
    EXPECT_EQ(streams, 2);
    EXPECT_EQ(file.find("words"), std::string::npos);
    EXPECT_EQ(file.find("JPEGDATA"), std::string::npos);
}
}  // namespace

}  // namespace vyk
