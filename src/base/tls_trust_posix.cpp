// Extra authorities on OpenSSL: added to the store that already holds the
// system's (libcurl calls the hook for each new OpenSSL context).
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include "base/tls_trust.h"

namespace qinghe {
namespace {

CURLcode add_extra_authorities(CURL*, void* ssl_context, void* pem_file) {
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(ssl_context));
    if (!store || X509_STORE_load_file(store, static_cast<const char*>(pem_file)) != 1) {
        return CURLE_SSL_CACERT_BADFILE;
    }
    return CURLE_OK;
}

}  // namespace

void trust_extra_authorities(CURL* easy, const std::string& pem_file) {
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, add_extra_authorities);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, pem_file.data());
}

}  // namespace qinghe
