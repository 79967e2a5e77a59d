/*
 * Turns the server check and the program's start into one assertion result; the server comes
 * first, since without it there is no display for a window.
 */
#include "journey_fixture.h"

#include "window_steps.h"

namespace vyk {

testing::AssertionResult JourneyTest::start_program(std::vector<std::string> arguments,
                                                    std::vector<std::string> more) {
    if (!journey.ok()) return testing::AssertionFailure() << "Xvfb did not start";
    if (!journey.start(arguments, journey_environment(journey.home(), std::move(more))))
        return testing::AssertionFailure() << "the program's window did not come up";
    return testing::AssertionSuccess();
}

}  // namespace vyk
