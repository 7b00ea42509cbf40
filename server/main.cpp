// busrun-liveops: serves the game's remote values, push messages and event
// uploads, and the live-ops console, until SIGINT or SIGTERM.

#include <csignal>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "server/LiveOpsServer.h"

// Exits with 0 after help or a requested stop, 2 when the options cannot be read, and 1 when the
// address cannot be bound or an exception reaches this function.
int main(int argc, char** argv) {
    using namespace busrun::liveops;
    ServerOptions defaults;
    defaults.assetsDir = BUSRUN_ASSET_DIR;
    defaults.consoleDir = BUSRUN_CONSOLE_DIR;
    // The build's own directories go in as defaults; argv + 1 leaves out the program name.
    const ServerOptionsRead read = readServerOptions(std::vector<std::string>(argv + 1, argv + argc), defaults);
    if (read.help) {
        std::cout << serverUsage();
        return 0;
    }
    if (!read.error.empty()) {
        std::cerr << "busrun-liveops: " << read.error << "\n" << serverUsage();
        return 2;
    }

    // The signals are waited for below, on this thread only.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocked before the server exists because new threads inherit the mask of the thread that
    // creates them. Started earlier, a thread could take SIGINT or SIGTERM with its default
    // action, which ends the process before stop() runs.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        LiveOpsServer server(read.options);
        if (!server.newToken().empty()) {
            std::cout << LiveOpsServer::kTokenLine << server.newToken() << "\n"
                      << "  (shown this once: the server keeps only its hash; --reset-token makes a new one)" << std::endl;
        }
        if (server.bind() == 0) {
            std::cerr << "busrun-liveops: cannot listen on " << read.options.bind << ":" << read.options.port << std::endl;
            return 1;
        }
        server.start();
        std::cout << "busrun-liveops listening on http://" << read.options.bind << ":" << server.port() << " (data in "
                  << read.options.dataDir.string() << ")" << std::endl;
        int signal = 0;
        // Holds this thread until one of the two signals is pending.
        sigwait(&stopSignals, &signal);
        std::cout << "busrun-liveops stopping" << std::endl;
        server.stop();
    } catch (const std::exception& e) {
        std::cerr << "busrun-liveops: " << e.what() << std::endl;
        return 1;
    }
    return 0;
}
