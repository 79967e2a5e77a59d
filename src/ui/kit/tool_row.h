#pragma once
// The layout of one tool-bar row: items left to right from the row's start, centred vertically
// on their line, and a group that stands at the row's right end with its items added right to
// left. Whatever does not fit the width goes onto a further line, so a narrow window or a long
// translation never makes controls overlap.
//
// Sizes must be known before an item is drawn, so a right-end group is built twice: once to
// measure it (`place` answers false and nothing is drawn), once to draw it where it fits.

#include <imgui.h>

#include <functional>
#include <string_view>

#include "ui/kit/widgets.h"

namespace vyk {

class ToolRow {
  public:
    // Begins at the cursor and ends at the right edge of the content region. Its lines are as
    // tall as a framed widget, or `min_line_height_pt` when that is more.
    explicit ToolRow(float spacing_pt, float min_line_height_pt = 0);
    ToolRow(const ToolRow&) = delete;
    ToolRow& operator=(const ToolRow&) = delete;

    // Puts the cursor where an item of `size` (pixels) goes. False while measuring: the item is
    // only counted and must not be drawn.
    bool place(ImVec2 size);
    // Extra space before the next item on the same line.
    void space(float points);
    void set_spacing(float points);

    // The group at the right end of the row: on the current line when it fits after what is
    // there, else on a further line. `build` adds its items right to left.
    void right_to_left(float spacing_pt, const std::function<void(ToolRow&)>& build);

    // Leaves the cursor at the left end, just below the row's last line.
    void end();
    // The bottom edge of the row's last line.
    float bottom() const { return line_top_ + line_height_; }

  private:
    enum class Mode { Measure, LeftToRight, RightToLeft };
    explicit ToolRow(const ToolRow& measured_for, Mode mode);
    void new_line();

    Mode mode_;
    float left_, right_;
    float line_top_, line_height_;
    float spacing_;
    float gap_ = 0;  // extra space asked for before the next item
    float x_;        // left to right: where the next item starts; right to left: ends
    float limit_;    // right to left: the left end of the space the group may use
    bool line_empty_ = true;
    float measured_ = 0;  // measuring: the width taken so far
};

// The program's widgets as row items: false while measuring, else what the widget answers.
// `pressed`, when given, is set in the frame the pointer goes down on the button, the frame
// before its click.
bool row_icon_button(ToolRow& row, const IconButton& button, std::string_view hover = {},
                     bool* pressed = nullptr);
bool row_primary_button(ToolRow& row, std::size_t icon, std::string_view label, bool enabled,
                        std::string_view hover = {});
void row_label(ToolRow& row, std::string_view text, Rgba8 color);

}  // namespace vyk
