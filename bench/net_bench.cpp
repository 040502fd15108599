// What a frame pays to drop an update-check request that is still waiting for its answer: the
// worker is told to stop and joined later, never waited for on the game thread.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/net.h"

namespace {

// A port that takes connections (the kernel's backlog does) and never answers.
struct SilentPort {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;
    SilentPort() {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd, 256);
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~SilentPort() { close(fd); }
};

void BM_DropWaitingRequest(benchmark::State& state) {
    SilentPort silent;
    const std::string url = "http://127.0.0.1:" + std::to_string(silent.port) + "/version";
    for (auto _ : state) {
        state.PauseTiming();
        auto* get = new eng::net::HttpGet(url, 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // connected and waiting
        state.ResumeTiming();
        delete get;  // what cancel and retry do on the game thread
    }
}
BENCHMARK(BM_DropWaitingRequest)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace
