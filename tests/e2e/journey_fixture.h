#pragma once
// A journey's test: its Journey on a fresh X server, and the program started the way the
// journeys start it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "journey.h"

namespace vyk {

class JourneyTest : public testing::Test {
  protected:
    // The program started with `arguments`, in the journeys' environment with the `more`
    // entries; the failure says whether the server or the program's window did not come up.
    testing::AssertionResult start_program(std::vector<std::string> arguments,
                                           std::vector<std::string> more = {});

    Journey journey;
};

}  // namespace vyk
