// The dev server module's entry point: a DevServer behind the host's handle. The module carries its own
// copies of the engine's log and the game's codings; the version script exports this entry alone, so
// none of them stands in for the host's.
#include "devserver/DevServerModule.h"

#include <utility>

namespace devserver {
namespace {

class Server final : public ModuleServer {
public:
    explicit Server(DevServerOptions options) : mServer(std::move(options)) {}
    bool Start() override { return mServer.Start(); }
    void Stop() override { mServer.Stop(); }
    std::string GetBaseUrl() const override { return mServer.GetBaseUrl(); }
    std::string GetResourceBaseUrl() const override { return mServer.GetResourceBaseUrl(); }

private:
    DevServer mServer;
};

}  // namespace
}  // namespace devserver

extern "C" bool brivel_devserver_create(int interfaceVersion, devserver::DevServerOptions* options,
                                        const eng::LogSink* log,
                                        std::unique_ptr<devserver::ModuleServer>* server) {
    if (interfaceVersion != devserver::kModuleInterfaceVersion || !options || !server) return false;
    if (log && *log) eng::SetLogSink(*log);
    *server = std::make_unique<devserver::Server>(std::move(*options));
    return true;
}
