// The dev server as a module of its own (libbrivel-devserver.so) that brivel-host opens only when it runs
// with --devserver: the server and the HTTP and TLS libraries under it stay out of every other start.
// What crosses is the server's options and one abstract handle; the module and the host are built
// together, and a module of another interface version is refused.
#pragma once

#include <memory>
#include <string>

#include "devserver/DevServer.h"
#include "engine/base/Log.h"

namespace devserver {

// A server the module made: the part of DevServer the host drives.
class ModuleServer {
public:
    virtual ~ModuleServer() = default;
    virtual bool Start() = 0;
    virtual void Stop() = 0;
    virtual std::string GetBaseUrl() const = 0;
    virtual std::string GetResourceBaseUrl() const = 0;
};

// Raised with every change of what crosses between the host and the module.
inline constexpr int kModuleInterfaceVersion = 1;
// The module's one exported name.
inline constexpr const char* kModuleEntryPoint = "brivel_devserver_create";

}  // namespace devserver

// Makes a server (not started) from `options` into `server`; the module's log lines go to `log` from then
// on (the host's own log: one log a process). False, making nothing, when `interfaceVersion` is not the
// module's kModuleInterfaceVersion.
extern "C" bool brivel_devserver_create(int interfaceVersion, devserver::DevServerOptions* options,
                                        const eng::LogSink* log,
                                        std::unique_ptr<devserver::ModuleServer>* server);
