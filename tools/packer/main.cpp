// The content packer: turns content/ into the asset package that the client loads.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    std::string content = "content", out = "build/package";
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--content") == 0)
            content = argv[++i];
        else if (std::strcmp(argv[i], "--out") == 0)
            out = argv[++i];
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "packer: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    return 0;
}
