// Start-up of the Win32 desktop program: the model's start-up steps, the
// message loop and the end.
#pragma once

#include <windows.h>

namespace qinghe::win {

// The whole program; returns its exit code.
int run_program(HINSTANCE instance, int show);

}  // namespace qinghe::win
