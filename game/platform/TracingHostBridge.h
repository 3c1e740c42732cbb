#pragma once
// TracingHostBridge: writes every host call to a run's trace ("host hideMore"), then hands it on.
#include "engine/app/Trace.h"
#include "game/platform/HostBridge.h"

namespace game {

class TracingHostBridge final : public HostBridge {
  public:
    TracingHostBridge(HostBridge& inner, eng::TraceWriter& trace) : inner_(inner), trace_(trace) {}
    bool callStaticMethod(const HostCall& call) override;

  private:
    HostBridge& inner_;
    eng::TraceWriter& trace_;
};

} // namespace game
