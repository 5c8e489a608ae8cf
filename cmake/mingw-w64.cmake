# Cross-building the Windows programs on Debian with MinGW-w64 (GCC 12, the
# posix thread model, so that std::thread and std::mutex work):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# scripts/build-windows.sh does this and fetches the libraries first.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QINGHE_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QINGHE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QINGHE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QINGHE_MINGW_TRIPLET}-windres)

# Libraries and headers come from the MinGW tree only: the machine's own
# /usr/include holds glibc's headers, which must never reach this compiler.
set(CMAKE_FIND_ROOT_PATH /usr/${QINGHE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static programs: they need nothing but the system's own DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# A release program without its symbol table.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")

# Test programs run through Wine (CTest and gtest_discover_tests use this).
find_program(QINGHE_WINE wine)
if(QINGHE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QINGHE_WINE})
endif()
