/*
 * Prints the system's text for a failed thread start to stderr and aborts, so the caller never
 * resumes.
 */
#include "jobs/job_thread.h"

#include <cstdio>
#include <cstdlib>

#include "platform/os_error.h"

namespace vyk {

void job_thread_spawn_failed(const std::system_error& error) {
    std::fprintf(stderr, "failed to spawn thread: %s\n",
                 platform::os_error_text(error.code().value()).c_str());
    std::abort();
}

}  // namespace vyk
