// qinghe-taotu-cli: the headless front end of the batch engine.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/console.h"
#include "cli/demo_command.h"
#include "cli/headless_runner.h"
#include "cli/shop_command.h"

int main(int argc, char** argv) {
    using namespace qinghe;
    // The arguments as UTF-8 on every system (file and folder names may be Chinese).
    std::vector<std::string> utf8_arguments = program_arguments(argc, argv);
    // The pointers borrow the buffers of utf8_arguments, so that vector must outlive every use of
    // argv below; the trailing nullptr keeps argv[argc] null, as C's argv is.
    std::vector<char*> pointers;
    for (std::string& argument : utf8_arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    argc = static_cast<int>(utf8_arguments.size());
    argv = pointers.data();

    const std::string program = "qinghe-taotu-cli";
    // Any --demo or --shop before "--" hands the whole argument list to that command, so its
    // parser sees the flag again; the first of the two wins, and e.g. "list.txt --shop x" goes to
    // the shop command, which then refuses list.txt.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") break;
        if (arg == "--demo") return run_demo_command(argc, argv);
        if (arg == "--shop") return run_shop_command(argc, argv);
    }

    HeadlessOptions options;
    std::string error;
    if (!parse_headless_arguments(argc, argv, 1, options, error)) {
        write_terminal(stderr, program + ": " + error + "\nTry '" + program + " --help'.\n");
        return kExitRefused;
    }
    // --help is honoured only after the whole parse succeeded, so "--help --bogus" still fails
    // with the parse error and status 2.
    if (options.help) {
        write_terminal(stdout, headless_usage(program));
        return 0;
    }
    Text addresses;
    if (!read_address_list(options.input, addresses, error)) {
        write_terminal(stderr, program + ": " + error + "\n");
        return kExitRefused;
    }
    return run_batch_headless(options, addresses);
}
