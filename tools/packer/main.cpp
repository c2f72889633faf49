// The content packer: turns content/ into the asset package that the client loads.
//   corvane-packer --content DIR --out DIR [--version TEXT] [--quiet]
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "Content.h"
#include "Packer.h"

// Parses the flags into the options, runs one pack and turns the outcome into an exit status: 0
// when it succeeds, 1 when it throws a standard exception, 2 when the arguments are wrong. Errors
// go to stderr even with `--quiet`.
int main(int argc, char** argv) {
    packer::Options options;
    options.content = "content";
    options.out = "build/package";
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        // Matches only if another argument follows, so the `++i` below stays in range: a trailing
        // `--out` ends in the usage message. The value itself isn't checked, so `--out --quiet`
        // names a folder `--quiet`.
        auto is = [&](const char* flag) { return std::strcmp(argv[i], flag) == 0 && i + 1 < argc; };
        if (is("--content"))
            options.content = argv[++i];
        else if (is("--out"))
            options.out = argv[++i];
        else if (is("--version"))
            options.version = argv[++i];
        else if (std::strcmp(argv[i], "--quiet") == 0)
            quiet = true;
        else {
            std::fprintf(stderr, "usage: corvane-packer --content DIR --out DIR [--version TEXT] [--quiet]\n");
            return 2;
        }
    }
    if (!quiet) options.say = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
    // A monotonic clock, so a change of system time can't distort the duration.
    auto start = std::chrono::steady_clock::now();
    try {
        auto report = packer::pack(options);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!quiet) std::printf("packer: %d bundles made, %d unchanged, %.0f ms\n", report.built, report.kept, ms);
    } catch (const packer::ContentError& e) {
        std::fprintf(stderr, "%s/%s: %s\n", options.content.string().c_str(), e.where().c_str(), e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "packer: %s\n", e.what());
        return 1;
    }
    return 0;
}
