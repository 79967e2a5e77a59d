#pragma once
// Job threads and the straighten job. Every job of the program (scan, its output reader,
// straighten, save, scanner discovery) runs on a thread of its own, started by
// `spawn_job_thread`.

#include <system_error>
#include <thread>
#include <utility>

#include "main/app_message.h"
#include "toolkit/ui_context.h"

namespace vyk {

// Ends the program: a job thread that cannot be started breaks the application's invariants
// (its caller has already marked the job as running).
[[noreturn]] void job_thread_spawn_failed(const std::system_error& error);

// Moves the job into a new thread with the platform's default options and lets it go at once:
// nobody joins or stops a job thread; it ends when its work is done or with the process.
template <typename Job>
void spawn_job_thread(Job&& job) {
    try {
        std::thread(std::forward<Job>(job)).detach();
    } catch (const std::system_error& error) {
        job_thread_spawn_failed(error);
    }
}

// What one straighten thread takes over.
struct StraightenJob {
    MessageSender sender;
    SharedImage image;  // the target page's image; it names the page when the result comes back
    UiContext ui;       // only to ask for a repaint
};

// The body of a straighten thread: straightens the image, sends one `PageStraightened` with the
// result and the image, and asks for a repaint so the next frame applies it.
void run_straighten_job(StraightenJob job);

}  // namespace vyk
