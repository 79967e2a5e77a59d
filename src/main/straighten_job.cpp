#include "main/straighten_job.h"

#include <algorithm>
#include <semaphore>

#include "straighten/straighten.h"

namespace vyk {

namespace {

// One straighten thread is started per target page, with no upper limit, and each one's working
// copies (an RGB rotation and previews) are as large as its page. So that a few hundred pages do
// not exhaust memory, only as many jobs as the machine has cores do their pixel work at a time;
// the others wait here holding nothing but a reference to their page's image.
std::counting_semaphore<>& pixel_work_slots() {
    static std::counting_semaphore<> slots(
        std::max<std::ptrdiff_t>(1, std::thread::hardware_concurrency()));
    return slots;
}

class PixelWorkSlot {
  public:
    PixelWorkSlot() { pixel_work_slots().acquire(); }
    ~PixelWorkSlot() { pixel_work_slots().release(); }
    PixelWorkSlot(const PixelWorkSlot&) = delete;
    PixelWorkSlot& operator=(const PixelWorkSlot&) = delete;
};

}  // namespace

void run_straighten_job(StraightenJob job) {
    std::optional<StraightenResult> result;
    {
        const PixelWorkSlot slot;
        result = straighten_page(*job.image);
    }
    job.sender.send(PageStraightened{std::move(result), std::move(job.image)});
    job.ui.request_repaint();
}

void spawn_straighten_job(StraightenJob job) {
    auto report = [sender = job.sender, image = job.image, ui = job.ui](const std::string&) {
        sender.send(PageStraightened{std::nullopt, image});
        ui.request_repaint();
    };
    spawn_job_thread([job = std::move(job)]() mutable { run_straighten_job(std::move(job)); },
                     std::move(report));
}

}  // namespace vyk
