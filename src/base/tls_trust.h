// Trusting a private certificate authority (a PEM file, native name) for one
// transfer, with verification left on (one file per platform:
// tls_trust_posix.cpp for OpenSSL, tls_trust_windows.cpp for Schannel).
#pragma once

#include <curl/curl.h>

#include <string>

namespace qinghe {

// Sets up the easy handle so that the authorities of pem_file are trusted.
// pem_file must outlive the transfer. With OpenSSL they are added to the
// system's; Schannel verifies against the file's authorities alone.
void trust_extra_authorities(CURL* easy, const std::string& pem_file);

}  // namespace qinghe
