// busrun-liveops as the operator starts it: the first start prints the
// operator token once, later starts print none, and SIGTERM stops it.

#include <gtest/gtest.h>
#include <httplib.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/unit/TempFolder.h"

namespace busrun {
namespace {

// The server running as its own process, its standard output read line by line.
class ServerProcess {
public:
    explicit ServerProcess(const std::string& dataDir) {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execl(BUSRUN_LIVEOPS_EXE, BUSRUN_LIVEOPS_EXE, "--port", "0", "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        output_ = fdopen(out[0], "r");
    }
    ~ServerProcess() {
        if (pid_ > 0 && !stopped_) stop();
        if (output_) fclose(output_);
    }
    // The next line, without its end; empty at the end of the output.
    std::string line() {
        char buffer[512];
        if (!output_ || !fgets(buffer, sizeof buffer, output_)) return {};
        std::string text = buffer;
        if (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }
    // The lines up to the one that says where it listens; answers the port.
    int portAfter(std::vector<std::string>& before) {
        static const std::string kListening = "busrun-liveops listening on http://127.0.0.1:";
        for (std::string l = line(); !l.empty(); l = line()) {
            if (l.rfind(kListening, 0) == 0) return std::stoi(l.substr(kListening.size()));
            before.push_back(l);
        }
        return 0;
    }
    int stop() {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        stopped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    FILE* output_ = nullptr;
    bool stopped_ = false;
};

TEST(LiveOpsExecutable, PrintsTheTokenAtTheFirstStartOnlyAndStopsOnSigterm) {
    testkit::TempFolder data{"liveops-exe"};
    static const std::string kTokenLine = "operator token: ";
    std::string token;
    {
        ServerProcess first(data.path().string());
        std::vector<std::string> lines;
        const int port = first.portAfter(lines);
        ASSERT_GT(port, 0);
        ASSERT_FALSE(lines.empty());
        ASSERT_EQ(lines[0].rfind(kTokenLine, 0), 0u) << lines[0];
        token = lines[0].substr(kTokenLine.size());
        httplib::Client c("127.0.0.1", port);
        EXPECT_EQ(c.Get("/admin/whoami", {{"Authorization", "Bearer " + token}})->status, 200);
        EXPECT_EQ(first.stop(), 0);
    }
    ServerProcess second(data.path().string());
    std::vector<std::string> lines;
    const int port = second.portAfter(lines);
    ASSERT_GT(port, 0);
    for (const std::string& l : lines) EXPECT_EQ(l.find(token), std::string::npos) << "the token is printed once";
    httplib::Client c("127.0.0.1", port);
    EXPECT_EQ(c.Get("/admin/whoami", {{"Authorization", "Bearer " + token}})->status, 200) << "and still opens the console";
    EXPECT_EQ(second.stop(), 0);
}

}  // namespace
}  // namespace busrun
