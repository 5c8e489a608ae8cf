# The libraries of the Windows build, as the targets the Linux build gets
# from find_package: libcurl built from Debian's curl source (Schannel,
# static), header-only Boost.Regex 1.81, nlohmann-json, cpp-httplib and
# GoogleTest built from Debian's sources. scripts/windows-deps.sh fetches
# them into QINGHE_WINDOWS_DEPS.
set(QINGHE_WINDOWS_DEPS "" CACHE PATH "The folder scripts/windows-deps.sh filled")
if(NOT EXISTS "${QINGHE_WINDOWS_DEPS}/curl/lib/libcurl.a")
  message(FATAL_ERROR "QINGHE_WINDOWS_DEPS (${QINGHE_WINDOWS_DEPS}) holds no libcurl: run scripts/build-windows.sh")
endif()

# Windows 10 interfaces; no min/max macros from windows.h.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 NOMINMAX UNICODE _UNICODE)

# Header-only libraries through a folder of links, as system headers (their
# warnings are not ours).
include_directories(SYSTEM ${QINGHE_WINDOWS_DEPS}/include)

add_library(CURL::libcurl INTERFACE IMPORTED)
target_include_directories(CURL::libcurl SYSTEM INTERFACE ${QINGHE_WINDOWS_DEPS}/curl/include)
target_compile_definitions(CURL::libcurl INTERFACE CURL_STATICLIB)
target_link_libraries(CURL::libcurl INTERFACE ${QINGHE_WINDOWS_DEPS}/curl/lib/libcurl.a
                      /usr/${QINGHE_MINGW_TRIPLET}/lib/libz.a ws2_32 wldap32 crypt32 secur32 bcrypt
                      advapi32)

add_library(Boost::regex INTERFACE IMPORTED)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
add_library(PkgConfig::HTTPLIB INTERFACE IMPORTED)
target_link_libraries(PkgConfig::HTTPLIB INTERFACE ws2_32 crypt32)

function(qinghe_windows_googletest)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Its CMake file names the targets GTest::gtest and GTest::gtest_main itself.
endfunction()
