/*
 * Builds a scan in two stages: the sheet is prepared once as a clean picture, then each pixel is
 * read back, replaced by bed grey where a straight border applies, and given noise. PrintedSheet
 * hides whether cairo drew the picture or it is one flat paper colour, so noisy_scan() needs no
 * conditional compilation. The noise is seeded from the look's seed and the page number alone, so
 * equal arguments repeat it.
 */
#include "support/noisy_scan.h"

// The Windows build has no cairo; there the sheet stays blank paper, and the tests that need its
// text are for the POSIX build only.
#if __has_include(<cairo.h>)
#define VYK_HAVE_CAIRO 1
#include <cairo.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>

namespace vyk {

namespace {
const std::vector<std::string> TEXT = {
    "Sehr geehrte Damen und Herren wir bedanken uns für Ihre Bestellung vom zwölften März",
    "Die Lieferung der Bücher erfolgt in der nächsten Woche durch unseren Versand",
    "Bitte überweisen Sie den Betrag innerhalb von vierzehn Tagen auf unser Konto",
    "Für Rückfragen stehen wir Ihnen montags bis freitags gern zur Verfügung",
    "Die Rechnung enthält alle Positionen Ihres Auftrags mit den jeweiligen Preisen",
    "Mit freundlichen Grüßen aus Köln und einen schönen Tag wünscht Ihnen das Team",
};

#ifdef VYK_HAVE_CAIRO
using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// The upright sheet, turned about the scan's centre, on white or, when the whole sheet is turned,
// on the bed: cairo's 0x00RRGGBB words.
Surface print_sheet(const ScanLook& look, std::size_t page) {
    Surface surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(look.width), int(look.height)),
        cairo_surface_destroy);
    Context cr(cairo_create(surface.get()), cairo_destroy);
    const auto paper = [&] {
        if (look.colour) {
            cairo_set_source_rgb(cr.get(), 0.98, 0.97, 0.93);  // recycled paper
        } else {
            cairo_set_source_rgb(cr.get(), 0.96, 0.96, 0.96);
        }
    };
    const bool on_turned_bed = look.bed && look.sheet_turned;
    if (on_turned_bed) {
        const double bed = look.bed / 255.0;
        cairo_set_source_rgb(cr.get(), bed, bed, bed);
    } else {
        paper();
    }
    cairo_paint(cr.get());
    const double cx = look.width / 2.0, cy = look.height / 2.0;
    // These apply to a point in reverse order: the centre, (1240, 1754) at the default size, moves
    // to the origin, the turn happens there, and the point moves back.
    cairo_translate(cr.get(), cx, cy);
    cairo_rotate(cr.get(), look.angle_deg * 3.14159265358979 / 180.0);
    cairo_translate(cr.get(), -cx, -cy);
    // The sheet's own rectangle before the turn: the whole scan, or inside the bed.
    const double inset = on_turned_bed ? look.bed_width : 0.0;
    const double sheet_width = look.width - 2 * inset, sheet_height = look.height - 2 * inset;
    if (on_turned_bed) {
        cairo_rectangle(cr.get(), inset, inset, sheet_width, sheet_height);
        paper();
        cairo_fill(cr.get());
    }
    cairo_select_font_face(cr.get(), "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    const double font = sheet_width * 42.0 / 2480.0;  // 10 pt at 300 dpi on an A4 sheet
    cairo_set_font_size(cr.get(), font);
    const double margin = inset + sheet_width * 0.08;
    // At the default size without a bed the first baseline is 198.4 + 42 = 240.4 and the lines are
    // 67.2 apart, so the 40th stands at 2861.2, still above the lower edge at 3508.
    double baseline = margin + font;
    const std::vector<std::string> lines = letter_lines(page, look.lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (look.colour && i % 7 == 3) {
            cairo_set_source_rgb(cr.get(), 0.1, 0.2, 0.6);
        } else {
            cairo_set_source_rgb(cr.get(), 0.08, 0.08, 0.1);
        }
        cairo_move_to(cr.get(), margin, baseline);
        cairo_show_text(cr.get(), lines[i].c_str());
        baseline += font * 1.6;
    }
    if (look.dark_block) {  // a photo pasted over the text
        // Drawn last so that it covers the lines beneath. The inset is taken out of the margin
        // because sheet_width already leaves the bed out.
        cairo_rectangle(cr.get(), margin, inset + sheet_height * 0.56,
                        sheet_width - 2 * (margin - inset), sheet_height * 0.11);
        if (look.colour) {
            cairo_set_source_rgb(cr.get(), 0.22, 0.16, 0.12);
        } else {
            cairo_set_source_rgb(cr.get(), 0.18, 0.18, 0.18);
        }
        cairo_fill(cr.get());
    }
    // Pending drawing must reach memory before the pixels are read directly.
    cairo_surface_flush(surface.get());
    return surface;
}
#endif

// Normally distributed offsets, drawn once; every sample takes the next of a pseudo-random walk
// through them.
class SensorNoise {
  public:
    // sigma must be above 0 for std::normal_distribution. The + 1 starts seed 0 at 1; a state of 0
    // would stay 0 through the shifts and xors and repeat one table entry.
    SensorNoise(float sigma, std::uint32_t seed) : state_(seed * 2654435761u + 1) {
        std::mt19937 random(seed);
        std::normal_distribution<float> normal(0.0f, sigma);
        for (float& value : table_)
            value = normal(random);
    }
    // An xorshift step whose low 16 bits pick the entry, cheaper than a normal draw for each of
    // the 26 million samples of a default colour page. The mask works only while the table size is
    // a power of two.
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return table_[state_ & (table_.size() - 1)];
    }

  private:
    std::array<float, 1 << 16> table_{};
    std::uint32_t state_;
};
}  // namespace

// Wraps round the six sentences: page 4 with three lines gives entries 4, 5 and 0, and pages 0 and
// 6 read alike.
std::vector<std::string> letter_lines(std::size_t page, std::size_t count) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < count; ++i)
        lines.push_back(TEXT[(page + i) % TEXT.size()]);
    return lines;
}

// The sheet's printed colour at (x, y), before the noise: cairo's 0x00RRGGBB word.
class PrintedSheet {
  public:
#ifdef VYK_HAVE_CAIRO
    static constexpr bool DRAWS_TURNED_BED = true;  // a turned sheet brings its own bed
    PrintedSheet(const ScanLook& look, std::size_t page)
        : surface_(print_sheet(look, page)),
          data_(cairo_image_surface_get_data(surface_.get())),
          stride_(std::size_t(cairo_image_surface_get_stride(surface_.get()))) {}
    std::uint32_t at(std::uint32_t x, std::uint32_t y) const {
        std::uint32_t pixel;
        // Rows are stride_ bytes apart, which may exceed four times the width. x and y must lie
        // inside the scan; nothing checks them.
        std::memcpy(&pixel, data_ + y * stride_ + std::size_t(x) * 4, 4);
        return pixel;
    }

  private:
    // Stays the first member: data_ and stride_ are initialised from it, and data_ points into
    // memory it owns.
    Surface surface_;
    const unsigned char* data_;
    std::size_t stride_;
#else
    static constexpr bool DRAWS_TURNED_BED = false;
    PrintedSheet(const ScanLook& look, std::size_t) : paper_(look.colour ? 0xfaf7edu : 0xf5f5f5u) {}
    std::uint32_t at(std::uint32_t, std::uint32_t) const {
        return paper_;
    }

  private:
    std::uint32_t paper_;
#endif
};

PageImage noisy_scan(const ScanLook& look, std::size_t page) {
    const PrintedSheet sheet(look, page);
    const std::uint32_t channels = look.colour ? 3 : 1;
    PageImage image;
    image.format = look.colour ? PixelFormat::Rgb8 : PixelFormat::Gray8;
    image.width = look.width;
    image.height = look.height;
    image.samples.resize(image.byte_count());
    SensorNoise noise(look.noise, look.seed + std::uint32_t(page) * 7919u);
    const auto sample = [&](float value) {
        // Clamping first keeps the cast in range: 257.3 becomes 255, then 255.5, cut to 255. The
        // added half makes the cut a rounding, so 96.6 gives 97.
        return static_cast<std::uint8_t>(std::clamp(value + noise.next(), 0.0f, 255.0f) + 0.5f);
    };
    // Where cairo has already drawn the bed around a turned sheet, a straight frame on top would
    // cover part of the sheet and its wedges.
    const bool frame = !(look.sheet_turned && PrintedSheet::DRAWS_TURNED_BED);
    const std::uint32_t b = look.bed && frame ? look.bed_width : 0;
    std::uint8_t* out = image.samples.data();
    for (std::uint32_t y = 0; y < look.height; ++y) {
        for (std::uint32_t x = 0; x < look.width; ++x, out += channels) {
            // A 60-pixel bed on 2480 columns takes 0 … 59 and 2420 … 2479; with b at 0 this is
            // never true. Adding b, rather than subtracting it from the width, avoids unsigned
            // wrap on a scan narrower than the bed.
            const bool on_bed = x < b || y < b || x + b >= look.width || y + b >= look.height;
            const std::uint32_t pixel = on_bed ? look.bed * 0x010101u : sheet.at(x, y);
            const float r = float((pixel >> 16) & 255), g = float((pixel >> 8) & 255),
                        bl = float(pixel & 255);
            if (channels == 1) {
                out[0] = sample(g);
            } else {
                // The comma operator fixes the order red, green, blue, so each channel takes its
                // own noise value in a repeatable sequence.
                out[0] = sample(r), out[1] = sample(g), out[2] = sample(bl);
            }
        }
    }
    return image;
}

}  // namespace vyk
