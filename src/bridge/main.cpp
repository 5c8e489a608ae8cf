// qinghe-taotu-bridge: the native messaging host of the browser extension.
// The browser starts it with the extension's origin as its first argument
// (the browser has already checked it against the host manifest) and talks
// to it over standard input and output; it opens no port and reads nothing
// else.
#include <cstdio>

#include "base/user_places.h"
#include "bridge/bridge_session.h"

namespace {

class StandardInput : public qinghe::ByteSource {
public:
    size_t read(char* buffer, size_t size) override { return std::fread(buffer, 1, size, stdin); }
};

}  // namespace

int main() {
    qinghe::use_binary_standard_streams();
    StandardInput input;
    qinghe::BridgeSurroundings surroundings = qinghe::real_surroundings();
    return qinghe::run_bridge(
        input,
        [](std::string_view bytes) {
            std::fwrite(bytes.data(), 1, bytes.size(), stdout);
            std::fflush(stdout);
        },
        surroundings);
}
