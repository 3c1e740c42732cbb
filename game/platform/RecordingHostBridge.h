#pragma once
// RecordingHostBridge: a host for tests that remembers every call, in order.
//
// A method can be declared missing, to see how the game copes with a host that lacks it.
#include "game/platform/HostBridge.h"

#include <set>
#include <string>
#include <vector>

namespace game {

class RecordingHostBridge final : public HostBridge {
  public:
    bool callStaticMethod(const HostCall& call) override;

    const std::vector<HostCall>& calls() const { return calls_; }
    // The methods asked for, in order ("hideMore", "showMore", …).
    std::vector<std::string> methods() const;
    int countOf(const std::string& method) const;
    bool wasAsked(const std::string& method) const { return countOf(method) > 0; }
    void clear() { calls_.clear(); }

    // Later calls of this method are recorded and answered as missing.
    void setMissing(const std::string& method) { missing_.insert(method); }

  private:
    std::vector<HostCall> calls_;
    std::set<std::string> missing_;
};

} // namespace game
