// Extra authorities on Schannel: libcurl verifies the server's chain against
// the file's authorities (CURLOPT_CAINFO takes a UTF-8 name here). A private
// authority publishes no revocation list, so revocation is checked where one
// is named and not demanded where none is.
#include "base/tls_trust.h"

namespace qinghe {

void trust_extra_authorities(CURL* easy, const std::string& pem_file) {
    curl_easy_setopt(easy, CURLOPT_CAINFO, pem_file.c_str());
    curl_easy_setopt(easy, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_REVOKE_BEST_EFFORT));
}

}  // namespace qinghe
