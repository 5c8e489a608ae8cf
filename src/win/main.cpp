// 青禾淘图: the desktop program on Windows.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <cstdio>
#include <cstdlib>

#include "win/start_up.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    // The folder picker and the shell want a single-threaded apartment.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    const int exit_code = qinghe::win::run_program(instance, show);
    // A worker may still be running: the program does not wait for it, and
    // skipping the static destructors keeps it from touching torn-down state.
    std::fflush(nullptr);
    std::_Exit(exit_code);
}
