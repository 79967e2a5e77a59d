#pragma once
// The straighten job: one thread per page to straighten, started by `spawn_straighten_job`.

#include "jobs/app_message.h"
#include "jobs/job_thread.h"
#include "ui_port/ui_context.h"

namespace vyk {

// What one straighten thread takes over.
struct StraightenJob {
    MessageSender sender;
    SharedImage image;  // the target page's image; it names the page when the result comes back
    UiContext ui;       // only to ask for a repaint
};

// The body of a straighten thread: straightens the image, sends one `PageStraightened` with the
// result and the image, and asks for a repaint so the next frame applies it.
void run_straighten_job(StraightenJob job);

// Starts a straighten thread for the job; should it fail, the page's result comes back absent.
void spawn_straighten_job(StraightenJob job);

}  // namespace vyk
