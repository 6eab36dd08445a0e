#include "support/Waiting.h"

#include <cstdlib>
#include <thread>

namespace fwtest {

double TimeFactor()
{
    static const double factor = [] {
        const char* text = std::getenv("FW_TEST_TIME_FACTOR");
        const double value = text ? std::strtod(text, nullptr) : 1.0;
        return value > 1.0 ? value : 1.0;
    }();
    return factor;
}

std::chrono::milliseconds Budget(std::chrono::milliseconds budget)
{
    return std::chrono::milliseconds(static_cast<long long>(static_cast<double>(budget.count()) * TimeFactor()));
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds budget, std::chrono::milliseconds interval)
{
    // A steady clock: the wall clock of a virtual machine may jump by a minute at once.
    const auto deadline = std::chrono::steady_clock::now() + Budget(budget);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return done();
        std::this_thread::sleep_for(interval);
    }
    return true;
}

} // namespace fwtest
