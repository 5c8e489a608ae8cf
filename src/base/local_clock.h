// The local calendar time now (one file per platform: local_clock_posix.cpp,
// local_clock_windows.cpp: the thread-safe forms of localtime differ).
#pragma once

#include <ctime>

namespace qinghe {

std::tm local_time_now();

}  // namespace qinghe
