/*
 * Runs the --demo command: a local fake shop is started, its routes are added to the options so
 * that requests go to it, and its item addresses become the address list of one headless batch.
 * Options go through the normal flag parser, and the shop is stopped once the batch returns its
 * exit status.
 */
#include "cli/demo_command.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/console.h"
#include "cli/headless_runner.h"
#include "demo/fake_market.h"

namespace qinghe {

namespace {

constexpr std::string_view kDemoFlag = "--demo";

void print_demo_usage() {
    write_terminal(
        stdout,
        "Usage: qinghe-taotu-cli --demo [--save DIR] [option flags of the normal run]\n"
        "Serves a small demo shop (one Taobao, one Tmall and one 1688 item) on 127.0.0.1\n"
        "and harvests it into DIR (default: the current folder), so the whole program\n"
        "can be seen at work without a network.\n");
}

}  // namespace

int run_demo_command(int argc, char** argv) {
    // Everything but --demo goes to the normal flag parser.
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        // argv[0] is kept even if it equals --demo, since the parser is told to start at index 1;
        // every later --demo is dropped.
        if (i > 0 && std::string_view(argv[i]) == kDemoFlag) continue;
        arguments.push_back(argv[i]);
    }
    HeadlessOptions options;
    std::string error;
    if (!parse_headless_arguments(static_cast<int>(arguments.size()), arguments.data(), 1, options,
                                  error)) {
        write_terminal(stderr, "qinghe-taotu-cli --demo: " + error + "\n");
        return kExitRefused;
    }
    if (options.help) {
        print_demo_usage();
        return 0;
    }
    if (!options.input.empty()) {
        write_terminal(stderr,
                       "qinghe-taotu-cli --demo: the demo shop brings its own address list\n");
        return kExitRefused;
    }

    demo::FakeMarket market;
    demo::add_demo_items(market);
    if (!market.start()) {
        write_terminal(stderr,
                       "qinghe-taotu-cli --demo: cannot serve the demo shop on 127.0.0.1\n");
        return kExitRefused;
    }
    // The shop's routes come first and any --connect-to routes the user gave follow them.
    std::vector<std::string> routes = market.routes();
    routes.insert(routes.end(), options.connect_to.begin(), options.connect_to.end());
    options.connect_to = routes;

    Text addresses;
    for (const demo::MarketItem& item : demo::demo_items()) {
        // Addresses are joined with CR LF, the line end of the address box, with no line end after
        // the last one.
        if (!addresses.empty()) addresses += "\r\n";
        addresses += item.address;
    }
    write_terminal(stdout, "Demo shop on 127.0.0.1:" + std::to_string(market.port()) + " with " +
                               std::to_string(demo::demo_items().size()) + " items.\n");
    std::fflush(stdout);
    int status = run_batch_headless(options, addresses);
    market.stop();
    return status;
}

}  // namespace qinghe
