#pragma once
// Services: what the lower engine modules (core, render, skeleton, audio) need of the running game,
// at the bottom of the engine so that they never reach up to the program that owns them. The Engine
// (engine/app) provides it and is the current one while it lives; with no engine, current() is null
// and each module falls back as it documents (no pack, the design size, nothing drawn).
//
// Extensions: services of other engine parts (drawing, skeleton data) hang here by type, created on
// first use and destroyed with the engine, before the Director's scenes are gone.
#include <memory>
#include <string>

namespace eng {

class Assets;
class Director;
class Random;

class Services {
  public:
    struct Extension {
        virtual ~Extension() = default;
    };

    virtual ~Services() = default;

    // The services that live now, or null.
    static Services* current();
    // The services that live now; aborts with a message when there are none.
    static Services& get();

    virtual Director& director() = 0;
    virtual Random& random() = 0;
    virtual Assets& assets() = 0;
    virtual const std::string& dataDir() const = 0;

    template <typename T> T& extension() {
        std::unique_ptr<Extension>& slot = extensionSlot(typeKey<T>());
        if (!slot)
            slot = std::make_unique<T>();
        return static_cast<T&>(*slot);
    }

  protected:
    // Makes `services` the current one (null: none).
    static void setCurrent(Services* services);
    virtual std::unique_ptr<Extension>& extensionSlot(const void* key) = 0;

  private:
    template <typename T> static const void* typeKey() {
        static const char key = 0;
        return &key;
    }
};

} // namespace eng
