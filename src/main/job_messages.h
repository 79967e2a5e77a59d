#pragma once
// The user-interface thread's side of the job channel: every frame starts by applying what the
// workers reported, then guards the window's close against unsaved pages.

#include <filesystem>
#include <string>
#include <vector>

#include "annot/annotation.h"
#include "jobs/straighten_result.h"

namespace vyk {

struct App;
class UiContext;

// Takes every waiting message without blocking, applies each in arrival order, then runs the
// close guard.
void apply_job_messages(App& app, const UiContext& ui);

// Carries a page's annotations onto its straightened image: every point through the rotation
// about the image centre and the crop, clamped to the page; widths scaled so that they keep their
// size in pixels.
void map_annotations(std::vector<Annotation>& annotations, const StraightenResult& result);

// A path's file name as text, each invalid part replaced by U+FFFD; empty without a file name.
std::string file_name_text(const std::filesystem::path& path);

}  // namespace vyk
