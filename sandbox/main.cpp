// The stand-in servers of the game, on loopback only.
#include <httplib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    int port = 0;
    std::string portFile;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--port") == 0)
            port = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--port-file") == 0)
            portFile = argv[++i];
    }
    httplib::Server server;
    int bound = port ? (server.bind_to_port("127.0.0.1", port) ? port : -1) : server.bind_to_any_port("127.0.0.1");
    if (bound <= 0) {
        std::fprintf(stderr, "sandbox: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    if (!portFile.empty()) std::ofstream(portFile) << bound;
    std::fprintf(stderr, "sandbox: listening on 127.0.0.1:%d\n", bound);
    server.listen_after_bind();
    return 0;
}
