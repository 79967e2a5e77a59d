/*
 * Turns prepared pages into PDF file pieces in a single forward pass. Object numbers are fixed by
 * arithmetic before any byte is written, so objects can refer to ones that come later. A shared
 * writer counts bytes and notes where each object starts; the cross-reference table is built from
 * those notes and therefore comes last. With encryption, strings and streams are encrypted before
 * their text is written, because lengths must describe the encrypted bytes. The first failed
 * encryption ends the assembly with its error.
 */
#include "pdf/assemble_pdf.h"

#include <cmath>
#include <cstdint>
#include <span>

#include "crypt/hex.h"
#include "i18n/utf8.h"
#include "pdf/content_stream.h"

namespace vyk {

// A PDF point is 1/72 inch: 2480 pixels at 300 dpi give 595.2 points. Resolutions below 1,
// including zero and negative ones, count as 1, which keeps the division finite.
PageSizePoints page_size_points(std::uint32_t width, std::uint32_t height, float dpi) {
    float d = std::fmax(dpi, 1.0f);  // fmax yields 1 for NaN
    return {float(width) / d * 72, float(height) / d * 72};
}

namespace {
// The placeholders take width, height, image object and content object, in that order. /GSh is the
// graphics state that highlighter strokes select, and /F1 the font that all text in the content
// stream uses.
constexpr std::string_view PAGE_TEMPLATE =
    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 {:.2} {:.2}] /Resources << /XObject << /Im0 {} "
    "0 R >> /ExtGState << /GSh << /ca 0.35 /CA 0.35 >> >> /Font << /F1 << /Type /Font /Subtype "
    "/Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> >> >> /Contents {} 0 R >>\n"
    "endobj\n";

constexpr std::string_view IMAGE_TEMPLATE =
    "<< /Type /XObject /Subtype /Image /Width {} /Height {} /ColorSpace {} /BitsPerComponent 8 "
    "/Filter /DCTDecode /Length {} >>\nstream\n";

constexpr std::string_view ENCRYPT_TEMPLATE =
    "<< /Filter /Standard /V 4 /R 4 /Length 128 /CF << /StdCF << /AuthEvent /DocOpen /CFM /AESV2 "
    "/Length 16 >> >> /StmF /StdCF /StrF /StdCF /O <{}> /U <{}> /P {} >>\nendobj\n";

// The text between two streams; the buffer grows rarely.
constexpr std::size_t TEXT_PIECE_RESERVE = 4096;

// Writes the file as pieces: the text of the objects (and the small content streams) goes into
// the current piece, and every image stream becomes a piece of its own, moved in rather than
// copied.
class PdfWriter {
  public:
    explicit PdfWriter(std::size_t object_count) : offsets_(object_count, 0) {
        out_.reserve(TEXT_PIECE_RESERVE);
    }

    // Records where the object starts and writes its first line.
    void begin_object(std::size_t number) {
        // The number must be below the object_count given to the constructor. Call this directly
        // before writing the object, since the cross-reference entry is the position at this
        // moment.
        offsets_[number] = position();
        append_format(out_, "{} 0 obj\n", {number});
    }

    // Where the next byte goes in the file.
    std::uint64_t position() const { return finished_bytes_ + out_.size(); }

    // Closes the current text and puts the data right behind it, so the stream header must already
    // be in out() and whatever is appended next follows the data.
    void append_piece(Bytes data) {
        // Both sizes are added before the moves empty the buffers. With 300 bytes of text and
        // 50000 of image, finished_bytes_ grows by 50300 and position() stays exact.
        finished_bytes_ += out_.size() + data.size();
        pieces_.push_back(std::move(out_));
        pieces_.push_back(std::move(data));
        out_ = {};
        out_.reserve(TEXT_PIECE_RESERVE);
    }

    Bytes& out() { return out_; }
    const std::vector<std::uint64_t>& offsets() const { return offsets_; }

    // Call it last, as it moves the pieces out. Each page has added two pieces, text and image,
    // and the closing text is one more: two pages give five.
    FilePieces finish() {
        pieces_.push_back(std::move(out_));
        return std::move(pieces_);
    }

  private:
    FilePieces pieces_;
    std::uint64_t finished_bytes_ = 0;
    Bytes out_;
    std::vector<std::uint64_t> offsets_;  // by object number; entry 0 unused
};

// A literal string keeps only printable ASCII, with ( ) and \ escaped.
std::string plain_title(std::string_view title) {
    std::string text;
    for (char c : title) {
        if (c < 0x20 || c > 0x7E) continue;
        // An unescaped parenthesis or backslash could end or alter the literal: "Plan (A)" is
        // written as "Plan \(A\)".
        if (c == '(' || c == ')' || c == '\\') text.push_back('\\');
        text.push_back(c);
    }
    return text;
}

// A text string that readers take as Unicode: UTF-16BE after its byte-order mark. (Bytes
// without the mark are read as PDFDocEncoding, which turns UTF-8 into other characters.)
Bytes unicode_text_string(std::string_view utf8) {
    Bytes bytes = {0xFE, 0xFF};
    auto put_unit = [&](char32_t unit) {
        bytes.push_back(std::uint8_t(unit >> 8));
        bytes.push_back(std::uint8_t(unit & 0xFF));
    };
    for (char32_t c : decode_utf8_lossy(utf8)) {
        if (c < 0x10000) {
            put_unit(c);
        } else {
            // Characters above U+FFFF need a surrogate pair: U+1F600 leaves 0xF600, whose upper
            // bits give 0xD83D and lower ten bits 0xDE00.
            put_unit(0xD800 + ((c - 0x10000) >> 10));
            put_unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return bytes;
}

Bytes ascii_bytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// The data of object `number` as it goes into the file: encrypted when the file is.
Result<Bytes> object_data(const std::optional<EncryptionState>& encryption, std::size_t number,
                          Bytes data) {
    if (!encryption) return data;
    return aes_encrypt_object(*encryption, std::int32_t(number), data);
}

// Each field a hexadecimal string of its encryption; none on a random failure.
Result<std::string> encrypted_hex(const EncryptionState& state, const Bytes& text) {
    // The 3 is the information object's number and must match begin_object(3): the key for each
    // object is derived from its number, so a mismatch would make the fields unreadable.
    auto encrypted = aes_encrypt_object(state, 3, text);
    if (!encrypted) return std::unexpected(encrypted.error());
    return to_hex(*encrypted);
}

Result<void> write_information(PdfWriter& w, std::string_view title,
                               const std::optional<EncryptionState>& encryption) {
    w.begin_object(3);
    if (!encryption) {
        append_format(w.out(),
                      "<< /Title ({}) /Producer (Vyk Orvel) /Creator (Vyk Orvel) >>\nendobj\n",
                      {plain_title(title)});
        return {};
    }
    // The encryption dictionary names StdCF for strings too, so every field here has to be
    // encrypted. Hexadecimal form spares escaping the arbitrary bytes that result.
    std::string fields[3];
    const Bytes texts[3] = {unicode_text_string(title), ascii_bytes("Vyk Orvel"),
                            ascii_bytes("Vyk Orvel")};
    for (int i = 0; i < 3; ++i) {
        auto hex = encrypted_hex(*encryption, texts[i]);
        if (!hex) return std::unexpected(hex.error());
        fields[i] = std::move(*hex);
    }
    append_format(w.out(), "<< /Title <{}> /Producer <{}> /Creator <{}> >>\nendobj\n",
                  {fields[0], fields[1], fields[2]});
    return {};
}

Result<void> write_page(PdfWriter& w, std::size_t index, PreparedPage& page,
                        const std::optional<EncryptionState>& encryption) {
    // Page object, content and image take three consecutive numbers after the fixed objects 1 to
    // 3: index 1 gets 7, 8 and 9. The /Kids list and the object count in assemble_pdf rely on the
    // same formula.
    std::size_t p = 4 + 3 * index, c = 5 + 3 * index, m = 6 + 3 * index;
    PageSizePoints size = page_size_points(page.width, page.height, page.dpi);

    w.begin_object(p);
    append_format(w.out(), PAGE_TEMPLATE, {size.width, size.height, m, c});

    Bytes content;
    content.reserve(64 + page.content.size());
    // The image is drawn first, so that the page's own content is painted over it.
    append_image_placement(content, size.width, size.height);
    content.insert(content.end(), page.content.begin(), page.content.end());
    page.content = {};
    auto content_data = object_data(encryption, c, std::move(content));
    if (!content_data) return std::unexpected(content_data.error());
    const Bytes& stream = *content_data;
    w.begin_object(c);
    append_format(w.out(), "<< /Length {} >>\nstream\n", {stream.size()});
    w.out().insert(w.out().end(), stream.begin(), stream.end());
    append_text(w.out(), "endstream\nendobj\n");  // plain data ends with its own line feed

    // Encrypted ahead of the header, which has to state the final length; the number m must be the
    // one the object is written under.
    auto image_data = object_data(encryption, m, std::move(page.jpeg));
    page.jpeg = {};
    if (!image_data) return std::unexpected(image_data.error());
    w.begin_object(m);
    append_format(
        w.out(), IMAGE_TEMPLATE,
        {page.width, page.height, page.gray ? "/DeviceGray" : "/DeviceRGB", image_data->size()});
    w.append_piece(std::move(*image_data));
    append_text(w.out(), "\nendstream\nendobj\n");
    return {};
}

void write_xref_and_trailer(PdfWriter& w, std::size_t size,
                            const std::optional<EncryptionState>& encryption) {
    // Taken before the table's own text is appended, because startxref must point at the word
    // "xref".
    std::uint64_t xref = w.position();
    append_format(w.out(), "xref\n0 {}\n0000000000 65535 f \n", {size});
    for (std::size_t number = 1; number < size; ++number) {
        // Each entry must be exactly 20 bytes, including the space before the line feed, as
        // readers find entries by multiplication. Object 1 follows the 15-byte file header, so its
        // entry starts with 0000000015.
        append_format(w.out(), "{:010} 00000 n \n", {w.offsets()[number]});
    }
    std::string insertion;
    if (encryption) {
        std::string id = to_hex(encryption->document_id);
        insertion =
            " /Encrypt " + std::to_string(size - 1) + " 0 R /ID [<" + id + "> <" + id + ">]";
    }
    append_format(w.out(),
                  "trailer\n<< /Size {} /Root 1 0 R /Info 3 0 R{} >>\nstartxref\n{}\n%%EOF\n",
                  {size, insertion, xref});
}
}  // namespace

Result<FilePieces> assemble_pdf(std::vector<PreparedPage> pages, std::string_view title,
                                const std::optional<EncryptionState>& encryption) {
    std::size_t n = pages.size();
    // Two encrypted pages give 11: objects 1 to 3, pages 4 to 9, and the encryption dictionary as
    // 10, which is size - 1 here and in the trailer.
    std::size_t size = (encryption ? 5 : 4) + 3 * n;  // highest object number + 1
    PdfWriter w(size);

    append_text(w.out(), "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    w.begin_object(1);
    append_text(w.out(), "<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");

    std::string kids;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) kids += ' ';
        kids += std::to_string(4 + 3 * i) + " 0 R";
    }
    w.begin_object(2);
    append_format(w.out(), "<< /Type /Pages /Count {} /Kids [{}] >>\nendobj\n", {n, kids});

    if (auto written = write_information(w, title, encryption); !written) {
        return std::unexpected(written.error());
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (auto written = write_page(w, i, pages[i], encryption); !written) {
            return std::unexpected(written.error());
        }
    }

    if (encryption) {
        // This dictionary stays unencrypted, since a reader needs it to derive the key.
        w.begin_object(size - 1);
        append_format(
            w.out(), ENCRYPT_TEMPLATE,
            {to_hex(encryption->owner_entry), to_hex(encryption->user_entry), PDF_PERMISSIONS});
    }
    write_xref_and_trailer(w, size, encryption);
    return w.finish();
}

}  // namespace vyk
