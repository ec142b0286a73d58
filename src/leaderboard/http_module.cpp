#include "leaderboard/http_module.h"

#include <SDL.h>
#include <dlfcn.h>

#include <deque>
#include <memory>
#include <utility>

#include "leaderboard/score_transport.h"

namespace flagrunner {

namespace {

constexpr const char* kModuleFile = "flagrunner-http.so";
constexpr const char* kEntryPoint = "flagrunner_http_transport";

using Factory = ScoreTransport* (*)(const std::string&, const TransportLimits&);

// What a game without the module gets: every request is answered, at the next poll, as a
// server not reached, with the reason.
class UnreachableTransport : public ScoreTransport {
  public:
    explicit UnreachableTransport(std::string why) : why_(std::move(why)) {}

    void get(const std::string&, Done done) override { answer(std::move(done)); }
    void post(const std::string&, std::string, Done done) override { answer(std::move(done)); }
    void poll() override {
        std::deque<Done> due;
        due.swap(due_);
        for (Done& done : due)
            if (done) done(HttpReply{0, {}, why_});
    }
    int pending() const override { return static_cast<int>(due_.size()); }

  private:
    void answer(Done done) { due_.push_back(std::move(done)); }

    std::string why_;
    std::deque<Done> due_;
};

struct LoadedModule {
    Factory factory = nullptr;
    std::string error;
};

// Loaded once and never unloaded: its transports' code must outlive them.
const LoadedModule& loadedModule() {
    static const LoadedModule loaded = [] {
        LoadedModule module;
        std::string executableDir;
        if (char* base = SDL_GetBasePath()) {
            executableDir = base;
            SDL_free(base);
        }
        for (const std::string& file : httpModuleCandidates(executableDir)) {
            void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!handle) {
                if (module.error.empty()) module.error = dlerror();
                continue;
            }
            module.factory = reinterpret_cast<Factory>(dlsym(handle, kEntryPoint));
            if (module.factory) return module;
            module.error = file + " has no " + kEntryPoint;
        }
        if (module.error.empty()) module.error = "the game's own folder is not known";
        module.error = "the HTTP module is not usable (" + module.error + ")";
        return module;
    }();
    return loaded;
}

}  // namespace

std::vector<std::string> httpModuleCandidates(const std::string& executableDir) {
    // Only absolute paths: a bare or relative name would be looked for in the library path or
    // the working folder, where anything could sit under that name.
    if (executableDir.empty() || executableDir.front() != '/' || executableDir.back() != '/')
        return {};
    return {executableDir + kModuleFile,
            executableDir + FLAGRUNNER_INSTALLED_MODULES + "/" + kModuleFile};
}

std::unique_ptr<ScoreTransport> makeScoreTransport(const std::string& baseUrl,
                                                   const TransportLimits& limits) {
    const LoadedModule& module = loadedModule();
    if (!module.factory) return std::make_unique<UnreachableTransport>(module.error);
    return std::unique_ptr<ScoreTransport>(module.factory(baseUrl, limits));
}

}  // namespace flagrunner
