/*
 * Renders by looking backwards from the image to the sheet. Sheet lays out paper, words and inks
 * once, in upright coordinates; render_test_page then turns four sample points per pixel back into
 * those coordinates, asks at() for their colours and averages them. Noise comes last, from a hash
 * of position and seed, so it needs no running state and does not depend on the order of the
 * pixels.
 */
#include "support/test_pages.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace vyk {

namespace {

struct Rgb3 {
    float r, g, b;
};

constexpr Rgb3 BLACK_INK{28, 28, 36};
constexpr Rgb3 BLUE_INK{24, 48, 150};
constexpr Rgb3 RED_INK{170, 30, 30};

// A horizontal span in sheet pixels, including left but not right.
struct Word {
    float left, right;
};

// The sheet in its own upright coordinates: paper rectangle, text lines and their words.
class Sheet {
  public:
    Sheet(const TestPage& page)
        : page_(page),
          paper_{float(page.paper), float(page.paper), float(page.paper)},
          background_{float(page.background), float(page.background), float(page.background)} {
        const float w = static_cast<float>(page.width), h = static_cast<float>(page.height);
        const float inset = page.paper_edge;
        paper_left_ = w * inset;
        paper_right_ = w * (1 - inset);
        paper_top_ = h * inset * 0.8f;
        paper_bottom_ = h * (1 - inset * 0.8f);
        const float paper_w = paper_right_ - paper_left_, paper_h = paper_bottom_ - paper_top_;
        text_left_ = paper_left_ + paper_w * 0.1f;
        text_right_ = paper_right_ - paper_w * 0.1f;
        text_top_ = paper_top_ + paper_h * 0.08f;
        // The paper height is split into 46 rows. The text starts 3.68 rows down and has 38 lines,
        // so it ends before row 42. At the default size a row is about 30.7 pixels.
        pitch_ = paper_h / 46.0f;
        const int lines = page.content == PageContent::Blank ? 0 : 38;
        std::mt19937 random(page.seed);
        std::uniform_real_distribution<float> letters(2, 10), unit(0, 1);
        // About 9.2 pixels at the default size, which makes words about 18 to 92 pixels long with
        // gaps of 11.
        const float letter = pitch_ * 0.3f;
        for (int line = 0; line < lines; ++line) {
            std::vector<Word> words;
            float x = text_left_;
            // Paragraph ends: a short last line now and then.
            const float end =
                unit(random) < 0.15f ? text_left_ + (text_right_ - text_left_) * 0.4f : text_right_;
            while (true) {
                const float length = letters(random) * letter;
                // The first word that does not fit ends the line, which leaves a ragged right
                // edge.
                if (x + length > end) break;
                words.push_back({x, x + length});
                x += length + letter * 1.2f;
            }
            words_.push_back(std::move(words));
            ink_.push_back(faded(page.format == PixelFormat::Rgb8 && line % 7 == 3 ? BLUE_INK
                                 : page.format == PixelFormat::Rgb8 && line == 0   ? RED_INK
                                                                                   : BLACK_INK));
        }
    }

    // The order of the tests matters: background first, then the patterns that ignore the words,
    // then the text. Blank paper has no lines, so it falls through to the paper colour.
    Rgb3 at(float u, float v) const {
        if (u < paper_left_ || u >= paper_right_ || v < paper_top_ || v >= paper_bottom_)
            return background_;
        if (page_.content == PageContent::Stripes) {
            // Measured from the top of the image, not of the paper. The bar fills 62 % of each
            // pitch, in full ink whatever ink_strength says.
            const float phase = std::fmod(v, pitch_) / pitch_;
            return phase < 0.62f ? BLACK_INK : paper_;
        }
        if (page_.content == PageContent::Rules) {
            // Measured from the paper's top edge, where the first rule lies; a rule is about 2.5
            // pixels thick at the default size.
            const float phase = std::fmod(v - paper_top_, pitch_) / pitch_;
            return phase < 0.08f ? BLACK_INK : paper_;
        }
        const float row = (v - text_top_) / pitch_;
        // Negative rows must be rejected before the conversion to an unsigned index.
        if (row < 0 || row >= static_cast<float>(words_.size())) return paper_;
        const std::size_t line = static_cast<std::size_t>(row);
        const float phase = row - static_cast<float>(line);
        // Capital height above the baseline, a descender below for some words.
        if (phase < 0.35f || phase > 0.72f) return paper_;
        for (const Word& word : words_[line])
            if (u >= word.left && u < word.right) return ink_[line];
        return paper_;
    }

  private:
    Rgb3 faded(Rgb3 ink) const {
        if (page_.ink_strength == 1) return ink;
        const auto towards_paper = [this](float value) {
            // With paper 244, ink 28 and strength 0.25 this gives 244 - 216 · 0.25 = 190. The red
            // channel can stand for all three because the paper is grey.
            return paper_.r + (value - paper_.r) * page_.ink_strength;
        };
        return {towards_paper(ink.r), towards_paper(ink.g), towards_paper(ink.b)};
    }

    // Only a reference, so the TestPage must outlive the Sheet.
    const TestPage& page_;
    Rgb3 paper_, background_;
    float paper_left_, paper_right_, paper_top_, paper_bottom_;
    float text_left_, text_right_, text_top_, pitch_;
    std::vector<std::vector<Word>> words_;
    std::vector<Rgb3> ink_;
};

std::uint8_t noisy(float value, std::uint32_t hash) {
    // A whole number from -3 to 3.
    const float noise = static_cast<float>(hash % 7) - 3.0f;
    return static_cast<std::uint8_t>(std::clamp(value + noise, 0.0f, 255.0f) + 0.5f);
}

// Scrambles the bits so that neighbouring pixels, whose inputs differ by 1, get unrelated noise.
std::uint32_t mix(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352d;
    x ^= x >> 15;
    x *= 0x846ca68b;
    x ^= x >> 16;
    return x;
}

}  // namespace

PageImage render_test_page(const TestPage& page) {
    const Sheet sheet(page);
    const float theta = page.angle_deg * 3.14159265358979f / 180.0f;
    const float c = std::cos(theta), s = std::sin(theta);
    const float cx = page.width / 2.0f, cy = page.height / 2.0f;
    const std::uint32_t channels = page.format == PixelFormat::Gray8 ? 1 : 3;

    PageImage image;
    image.format = page.format;
    image.width = page.width;
    image.height = page.height;
    image.samples.resize(std::size_t(page.width) * page.height * channels);
    for (std::uint32_t y = 0; y < page.height; ++y) {
        for (std::uint32_t x = 0; x < page.width; ++x) {
            Rgb3 sum{0, 0, 0};
            for (int sub = 0; sub < 4; ++sub) {
                // The four samples lie at 0.25 and 0.75 of the pixel in both directions; sub 2,
                // for example, is at (0.25, 0.75). Averaging them smooths the edges of turned
                // words.
                const float dx = x + 0.25f + 0.5f * (sub % 2) - cx;
                const float dy = y + 0.25f + 0.5f * (sub / 2) - cy;
                // The sheet is turned by theta, so its upright coordinates turn back by theta.
                const Rgb3 colour = sheet.at(cx + dx * c + dy * s, cy - dx * s + dy * c);
                sum.r += colour.r;
                sum.g += colour.g;
                sum.b += colour.b;
            }
            const std::uint32_t hash = mix(y * 65537u + x + page.seed * 977u);
            std::uint8_t* out = &image.samples[(std::size_t(y) * page.width + x) * channels];
            if (channels == 1) {
                // The Rec. 709 luma weights add up to 1, so a grey paper keeps its value.
                out[0] = noisy((0.2126f * sum.r + 0.7152f * sum.g + 0.0722f * sum.b) / 4, hash);
            } else {
                out[0] = noisy(sum.r / 4, hash);
                // Shifting the hash gives the channels different remainders, hence different
                // noise.
                out[1] = noisy(sum.g / 4, hash >> 3);
                out[2] = noisy(sum.b / 4, hash >> 6);
            }
        }
    }
    return image;
}

}  // namespace vyk
