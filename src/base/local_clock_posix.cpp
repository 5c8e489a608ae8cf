/*
 * Gives the current wall-clock time, broken into local calendar fields.
 */
#include "base/local_clock.h"

namespace qinghe {

std::tm local_time_now() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own struct, so calls from several threads do not share one
    // result.
    localtime_r(&t, &local);
    return local;
}

}  // namespace qinghe
