// morva-sample-server: plays the game's servers for the sample run on 127.0.0.1 (the API over HTTPS,
// the asset host over HTTPS, the chat server over plain TCP), prints where each listens, points the
// sample bundle's deployment settings at them and serves until it is interrupted. See README.md.
#include <signal.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "tools/sample-server/ApiTypes.h"
#include "tools/sample-server/SampleServer.h"
#include "tools/sample-server/handlers/Handlers.h"

namespace {

// One literal pasted together by the compiler, so MORVA_SAMPLE_SERVER_DEFAULT_STATE has to expand
// to a string literal; a variable or function call there would not compile. The option names are
// matched by hand in ParseOptions, so a new option needs a branch there as well as a line here.
const char kUsage[] =
    "usage: morva-sample-server [options]\n"
    "  --data DIR         serve the sample data folder DIR on the asset host\n"
    "  --certs DIR        TLS certificates and account key (written there when missing)\n"
    "  --state FILE       player state (SQLite); default " MORVA_SAMPLE_SERVER_DEFAULT_STATE
    "\n"
    "  --reset            start the player state over\n"
    "  --account new|ready|veteran|large  players signing up start the tutorial (new), have finished it (ready),\n"
    "                     have also cleared main quests 6-12, all but the story's last (veteran), or are ready with\n"
    "                     long lists: 300 characters, 300 items, 100 presents, 50 friends, 150 chat lines (large)\n"
    "  --present-box full|welcome  a new box holds the sample's 75 presents (full, the default) or three\n"
    "  --seed TEXT        seed of what the server draws: gacha, the league's players (default morva); keys,\n"
    "                     tokens and passwords come from the system's random source\n"
    "  --store-key FILE   the store's receipt verification key (PEM, Ed25519); receipts are refused without it\n"
    "  --settings FILE    point the bundle's deployment settings FILE at this server\n"
    "  --time SECONDS     answer with this Unix time as the server's clock (default: the real clock)\n"
    "  --start-time SECONDS|noon  start the server's clock at this Unix time, or at noon of today in the game's\n"
    "                     zone (UTC+9), and let it run on: a play's day then never turns under it\n"
    "  --log-requests     print one line per request (never headers or bodies)\n"
    "  --coop             a scripted master client waits in the co-op battle's room\n"
    "  --master-fault changed-hash|server-error|error-code\n"
    "  --asset-fault cut|wrong-size|not-found\n"
    "  --api-fault PATH=CODE  answer the API path with the error code (repeatable)\n"
    "                     answer the master state request so (the client's failure roads)\n"
    "  --faults SPEC      faults on purpose, TARGET:MODE[=VALUE][@WHEN] separated by \",\" (repeatable;\n"
    "                     README.md lists the modes), e.g. init/index:code=9001@once,asset:cut@every=2\n";

// Always returns false, so a bool function can report and give up in one statement, as in "return
// Fail(...)". Messages go to stderr, which keeps stdout free for the address lines that main
// prints.
bool Fail(const std::string& message) {
    std::fprintf(stderr, "morva-sample-server: %s\n", message.c_str());
    return false;
}

// Returns false only after a message has gone to stderr, so the caller just has to exit. Arguments
// are handled from left to right: a repeated single-value option keeps its last value, and options
// set before a failing one stay changed.
bool ParseOptions(int argc, char** argv, MorvaSampleServer::SampleServerOptions& options) {
    // Defaults go in before the loop so that an option on the command line overwrites them.
    options.certsDir = MORVA_SAMPLE_SERVER_DEFAULT_CERTS;
    options.statePath = MORVA_SAMPLE_SERVER_DEFAULT_STATE;
    options.fullPresentBox = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the word after the option and moves i, captured by reference, onto it, so the
        // loop's own ++i then steps past it. With "--seed abc --reset", i goes from 1 to 2 here
        // and the loop carries on at 3. The word is taken as it stands, even if it begins with
        // dashes. When no word is left, out is untouched and the error names the option.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return Fail(arg + " needs a value");
            out = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--data") {
            if (!value(options.dataDir)) return false;
        } else if (arg == "--certs") {
            if (!value(options.certsDir)) return false;
        } else if (arg == "--state") {
            if (!value(options.statePath)) return false;
        } else if (arg == "--settings") {
            if (!value(options.settingsPath)) return false;
        } else if (arg == "--seed") {
            if (!value(options.seed)) return false;
        } else if (arg == "--store-key") {
            if (!value(options.storeKeyFile)) return false;
        } else if (arg == "--reset") {
            options.reset = true;
        } else if (arg == "--coop") {
            options.coop = true;
        } else if (arg == "--log-requests") {
            options.logRequests = true;
        } else if (arg == "--account") {
            if (!value(text)) return false;
            if (text == "new")
                options.accountKind = MorvaSampleServer::AccountKind::New;
            else if (text == "ready")
                options.accountKind = MorvaSampleServer::AccountKind::Ready;
            else if (text == "veteran")
                options.accountKind = MorvaSampleServer::AccountKind::Veteran;
            else if (text == "large")
                options.accountKind = MorvaSampleServer::AccountKind::Large;
            else
                return Fail("--account takes new, ready, veteran or large");
        } else if (arg == "--present-box") {
            if (!value(text)) return false;
            if (text != "full" && text != "welcome") return Fail("--present-box takes full or welcome");
            // Only the two accepted words get past the check above, so false here can only mean
            // "welcome".
            options.fullPresentBox = text == "full";
        } else if (arg == "--master-fault") {
            if (!value(text)) return false;
            if (text == "changed-hash")
                options.masterFault = MorvaSampleServer::MasterFault::ChangedHash;
            else if (text == "server-error")
                options.masterFault = MorvaSampleServer::MasterFault::ServerError;
            else if (text == "error-code")
                options.masterFault = MorvaSampleServer::MasterFault::ErrorCode;
            else
                return Fail("--master-fault takes changed-hash, server-error or error-code");
        } else if (arg == "--asset-fault") {
            if (!value(text)) return false;
            if (text == "cut")
                options.assetFault = MorvaSampleServer::AssetFault::CutBody;
            else if (text == "wrong-size")
                options.assetFault = MorvaSampleServer::AssetFault::WrongSize;
            else if (text == "not-found")
                options.assetFault = MorvaSampleServer::AssetFault::NotFound;
            else
                return Fail("--asset-fault takes cut, wrong-size or not-found");
        } else if (arg == "--api-fault") {
            if (!value(text)) return false;
            // Splits at the last "=", so the path may contain one itself: "a=b=5" gives path "a=b"
            // and code 5.
            const size_t equals = text.rfind('=');
            int64_t code = 0;
            // The order of these tests matters. The "=" must be known to exist before the text
            // after it is cut out, and code is compared only once ParseDecimal has accepted it.
            // The range check lets the cast to int32_t below keep the value: 2147483647 passes,
            // 2147483648 is refused.
            if (equals == std::string::npos || equals == 0 ||
                !MorvaSampleServer::ParseDecimal(text.substr(equals + 1), code) || code < INT32_MIN || code > INT32_MAX)
                return Fail("--api-fault takes PATH=CODE");
            std::string path = text.substr(0, equals);
            // A leading slash is optional, so "/init/index=9001" and "init/index=9001" store the
            // same path. Reading path[0] is fine because an "=" at position 0 was refused above.
            if (path[0] == '/') path.erase(0, 1);
            options.apiFaults.push_back({path, static_cast<int32_t>(code)});
        } else if (arg == "--faults") {
            std::string why;
            if (!value(text)) return false;
            // The parser explains a refusal in why, which is passed on behind the option's name.
            if (!MorvaSampleServer::ParseFaultSpec(text, options.faults, why)) return Fail("--faults: " + why);
        } else if (arg == "--time") {
            int64_t seconds = 0;
            if (!value(text)) return false;
            // Zero is accepted, so "--time 0" sets the clock to the Unix epoch; negative values
            // are refused.
            if (!MorvaSampleServer::ParseDecimal(text, seconds) || seconds < 0)
                return Fail("--time takes Unix seconds");
            options.fixedTime = seconds;
        } else if (arg == "--start-time") {
            int64_t seconds = 0;
            if (!value(text)) return false;
            if (text == "noon") {
                // Worked out from the real clock once, while the options are read. Noon in UTC+9
                // is 03:00 UTC.
                seconds = MorvaSampleServer::InGameNoon(static_cast<int64_t>(std::time(nullptr)));
            } else if (!MorvaSampleServer::ParseDecimal(text, seconds) || seconds < 0) {
                return Fail("--start-time takes Unix seconds or noon");
            }
            options.startTime = seconds;
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            // Leaves at once with status 0, so arguments after --help are never looked at. No
            // server exists yet, so there is nothing to stop.
            std::exit(0);
        } else {
            // Unlike --help, the usage goes to stderr here, and main ends with status 2.
            std::fputs(kUsage, stderr);
            return Fail("unknown option " + arg);
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    MorvaSampleServer::SampleServerOptions options;
    // Status 2 means a bad command line; status 1, further down, means the server could not start.
    if (!ParseOptions(argc, argv, options)) return 2;

    // Served until SIGINT or SIGTERM; a peer that goes away mid-write must not end the process.
    signal(SIGPIPE, SIG_IGN);
    // The same set is used twice: blocked here, then waited on by sigwait at the end. A signal to
    // stop on must be in it, or its default action would end the process without server.Stop().
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);  // before any thread starts, so all inherit it

    MorvaSampleServer::SampleServer server;
    std::string error;
    if (!server.Start(options, error)) {
        Fail(error);
        return 1;
    }
    // Printed only after Start has succeeded, since the hosts and ports are asked of the running
    // server.
    std::printf("morva-sample-server: api %s\n", server.ApiHost().c_str());
    std::printf("morva-sample-server: assets %s\n", server.AssetHost().c_str());
    std::printf("morva-sample-server: chat 127.0.0.1:%d\n", server.ChatPort());
    std::printf("morva-sample-server: rooms 127.0.0.1:%d\n", server.RoomPort());
    std::printf("morva-sample-server: ready\n");
    // When stdout is a pipe or a file it is normally buffered in full, and the process is about to
    // sleep in sigwait. Without the flush, a script waiting for the "ready" line could wait
    // forever.
    std::fflush(stdout);

    int signal = 0;
    // The main thread sleeps here until one of the two blocked signals is pending, and takes it
    // off without a handler. Which one came makes no difference.
    sigwait(&stopSignals, &signal);
    // Runs as ordinary code on the main thread, not inside a signal handler, so it is free to
    // lock, allocate and join threads. Both signals are still blocked, so a second Ctrl-C does not
    // cut the shutdown short.
    server.Stop();
    return 0;
}
