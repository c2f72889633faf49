// The stand-in servers of the game, on loopback only.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "server/Sandbox.h"

namespace {

// The stream is a parameter because the text serves two cases: --help prints it to stdout and
// exits with 0, while an unknown option prints it to stderr and exits with 2.
void usage(FILE* out) {
    std::fputs(
        "usage: corvane-sandbox [--port N] [--port-file FILE] [--data DIR] [--account NAME] [--content DIR]\n"
        "                       [--root DIR] [--client-key KEY] [--seed N] [--offer-update] [--hostile-text]\n"
        "                       [--language english|chinese] [--quiet]\n\n"
        "  --port N         listen on 127.0.0.1:N (0, the default, picks a free port)\n"
        "  --port-file F    write the port there once listening\n"
        "  --data DIR       keep the accounts there (default: in memory, gone at exit)\n"
        "  --account NAME   the sample account a sign-in gets: new, veteran, returning, banned, suspended\n"
        "  --content DIR    the asset package the content server serves\n"
        "  --root DIR       the repository, whose content/**/texts.tsv are the service server's texts\n"
        "  --client-key K   the key the service server expects (default: sandbox-client-key)\n"
        "  --offer-update   offer the package's next version, as the packer wrote it under samples/\n"
        "  --hostile-text   other players' names, notices and chat lines carry markup, control characters,\n"
        "                   right-to-left marks, 200-letter words and mixed scripts; some names come empty\n"
        "  --language L     the language of the service texts and of the names in the tables and replies:\n"
        "                   english (the texts' English column, the default) or chinese (the client's own)\n",
        out);
}

}  // namespace

int main(int argc, char** argv) {
    sandbox::SandboxOptions options;
    options.verbose = true;
    int port = 0;
    std::string portFile;
    bool hostileText = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the argument after the option and advances i through the reference capture, so the
        // loop does not read the value as an option. With `--port 8080` at i = 1 it returns
        // argv[2], and the loop goes on at 3. When nothing follows, the process ends here with 2.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "sandbox: %s needs a value\n", arg.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--port")
            port = std::stoi(value());
        else if (arg == "--port-file")
            portFile = value();
        else if (arg == "--data")
            options.dataDir = value();
        else if (arg == "--account")
            options.account = value();
        else if (arg == "--content")
            options.contentDir = value();
        else if (arg == "--root")
            options.root = value();
        else if (arg == "--client-key")
            options.clientKey = value();
        else if (arg == "--seed")
            options.seed = std::stoull(value());
        else if (arg == "--offer-update")
            options.offerUpdate = true;
        else if (arg == "--hostile-text")
            hostileText = true;
        else if (arg == "--language") {
            auto language = value();
            // Checked before the choice below, which would turn any word other than chinese into
            // English.
            if (language != "english" && language != "chinese") {
                std::fprintf(stderr, "sandbox: no language %s (english or chinese)\n", language.c_str());
                return 2;
            }
            options.speech = language == "chinese" ? sandbox::Speech::Chinese : sandbox::Speech::English;
        } else if (arg == "--quiet")
            options.verbose = false;
        else if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        } else {
            std::fprintf(stderr, "sandbox: unknown option %s\n", arg.c_str());
            usage(stderr);
            return 2;
        }
    }
    // Runs even when --account was not given, so the default name in SandboxOptions has to be in
    // this list too. A match jumps over the refusal.
    for (auto* known : {"new", "veteran", "returning", "banned", "suspended"})
        if (options.account == known) goto accountKnown;
    std::fprintf(stderr, "sandbox: no sample account %s\n", options.account.c_str());
    return 2;
accountKnown:

    // Stop on a signal from the main thread, after the serving thread has finished its request.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Blocked before the servers are created, because a new thread inherits the signal mask of the
    // thread that starts it. The signals then stay pending for sigwait below instead of ending the
    // process in the middle of a request.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    sandbox::Sandbox servers(options);
    // The hostile text is a switch of the servers, not a start option, so it is set on the built
    // object, and before listen so that the first request already meets it.
    servers.configure([&](sandbox::Switches& s) { s.hostileText = hostileText; });
    // Answers the port really bound, which differs from `port` when that is 0. Zero or less means
    // failure, which exits with 1 where a bad command line exits with 2.
    int bound = servers.listen(port);
    if (bound <= 0) {
        std::fprintf(stderr, "sandbox: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    // Written only once listening has succeeded. The temporary stream closes at the end of the
    // statement, so the file is complete before the line below is printed.
    if (!portFile.empty()) std::ofstream(portFile) << bound;
    std::fprintf(stderr, "sandbox: listening on 127.0.0.1:%d\n", bound);
    int signal = 0;
    // The main thread sleeps here until SIGINT or SIGTERM arrives; either one leads to the same
    // orderly stop.
    sigwait(&signals, &signal);
    servers.stop();
    return 0;
}
