/*
 * Lays out the items of a tool bar in lines, starting a new line when the next item doesn't fit.
 * Each item asks place() for its position and is drawn only if that returns true, which lets the
 * same build function serve for measuring and for drawing. A group at the right edge uses this:
 * right_to_left runs its build function once to add up the widths and again to place the items.
 */
#include "ui/kit/tool_row.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "toolkit/scale.h"

namespace vyk {

namespace {

// The gap between the lines of a row that had to wrap.
constexpr float LINE_GAP_PT = 6;

}  // namespace

// The row starts at the cursor's position at construction. A width of at least 1 keeps the right
// edge beyond the left one even when no space is available.
ToolRow::ToolRow(float spacing_pt, float min_line_height_pt)
    : mode_(Mode::LeftToRight),
      left_(ImGui::GetCursorScreenPos().x),
      right_(left_ + std::max(ImGui::GetContentRegionAvail().x, 1.0f)),
      line_top_(ImGui::GetCursorScreenPos().y),
      line_height_(std::max(ImGui::GetFrameHeight(), pt(min_line_height_pt))),
      spacing_(pt(spacing_pt)),
      x_(left_),
      limit_(left_) {}

// Takes over the geometry but not the position reached or a pending gap, so a measuring pass
// leaves the original row untouched.
ToolRow::ToolRow(const ToolRow& measured_for, Mode mode)
    : mode_(mode),
      left_(measured_for.left_),
      right_(measured_for.right_),
      line_top_(measured_for.line_top_),
      line_height_(measured_for.line_height_),
      spacing_(measured_for.spacing_),
      x_(left_),
      limit_(left_) {}

void ToolRow::new_line() {
    line_top_ += line_height_ + pt(LINE_GAP_PT);
    line_empty_ = true;
    // A gap asked for before the wrap is dropped, so the new line starts flush with its edge.
    gap_ = 0;
    x_ = mode_ == Mode::RightToLeft ? right_ : left_;
    limit_ = left_;
}

// An item that doesn't fit wraps and calls place() again. The line is then empty, which rules out
// a second wrap, so an item wider than the row is placed anyway. While measuring, items of 30 and
// 40 with a spacing of 8 add up to 78.
bool ToolRow::place(ImVec2 size) {
    const float gap = line_empty_ ? 0.0f : spacing_ + gap_;
    switch (mode_) {
        case Mode::Measure:
            measured_ += gap + size.x;
            line_empty_ = false;
            gap_ = 0;
            return false;
        case Mode::LeftToRight:
            if (!line_empty_ && x_ + gap + size.x > right_) return new_line(), place(size);
            x_ += gap;
            // Centres the item in the line on a whole pixel: from a line top of 0, height 25 in a
            // line of 40 gives 7.5, rounded down to 7.
            ImGui::SetCursorScreenPos(
                ImVec2(x_, std::floor(line_top_ + (line_height_ - size.y) / 2)));
            x_ += size.x;
            break;
        case Mode::RightToLeft:
            if (!line_empty_ && x_ - gap - size.x < limit_) return new_line(), place(size);
            x_ -= gap + size.x;
            ImGui::SetCursorScreenPos(
                ImVec2(x_, std::floor(line_top_ + (line_height_ - size.y) / 2)));
            break;
    }
    line_empty_ = false;
    gap_ = 0;
    return true;
}

void ToolRow::space(float points) {
    gap_ += pt(points);
}

void ToolRow::set_spacing(float points) {
    spacing_ = pt(points);
}

void ToolRow::right_to_left(float spacing_pt, const std::function<void(ToolRow&)>& build) {
    // build runs twice, so it must ask for the same items both times, and any side effect in it
    // outside the drawing happens twice.
    ToolRow measure(*this, Mode::Measure);
    measure.spacing_ = pt(spacing_pt);
    build(measure);
    if (measure.line_empty_) return;

    const float after = line_empty_ ? left_ : x_ + spacing_ + gap_;
    ToolRow group(*this, Mode::RightToLeft);
    group.spacing_ = pt(spacing_pt);
    // The group moves to a new line as a whole: with the right edge at 500, a start at 320 and a
    // width of 200, it would end at 520.
    if (!line_empty_ && after + measure.measured_ > right_) {
        new_line();
        group.line_top_ = line_top_;
        group.limit_ = left_;
    } else {
        group.limit_ = after;
    }
    group.x_ = right_;
    build(group);
    // The group may have wrapped within itself, so the row goes on from the group's last line.
    line_top_ = group.line_top_;
    line_empty_ = false;
    // Marks the line as full: the next item with a width wraps instead of landing on the group.
    x_ = right_;
}

void ToolRow::end() {
    // An item as tall as the last line, so that the panel's height takes in all of it.
    ImGui::SetCursorScreenPos(ImVec2(left_, line_top_));
    ImGui::Dummy(ImVec2(1, line_height_));
    ImGui::SetCursorScreenPos(ImVec2(left_, bottom()));
}

bool row_icon_button(ToolRow& row, const IconButton& button, std::string_view hover,
                     bool* pressed) {
    if (!row.place(icon_button_size(button))) return false;
    const bool clicked = icon_button(button);
    // Refers to the item submitted last, so it must directly follow the button. It is true in the
    // frame the button is pressed down, whereas clicked waits for the button's own result; when
    // place() returns false, *pressed keeps its old value.
    if (pressed) *pressed = ImGui::IsItemActivated();
    hover_text(hover);
    return clicked;
}

bool row_primary_button(ToolRow& row, std::size_t icon, std::string_view label, bool enabled,
                        std::string_view hover) {
    if (!row.place(primary_button_size(label))) return false;
    const bool clicked = primary_button(icon, label, enabled);
    hover_text(hover);
    return clicked;
}

void row_label(ToolRow& row, std::string_view text, Rgba8 color) {
    // Both ends of the text are passed because a string_view needn't end in a null character.
    if (!row.place(ImGui::CalcTextSize(text.data(), text.data() + text.size()))) return;
    ImGui::PushStyleColor(ImGuiCol_Text, im_color(color));
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopStyleColor();
}

}  // namespace vyk
