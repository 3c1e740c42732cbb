#pragma once
// SharedLibrary: a library opened while the program runs instead of at its start, with its functions
// looked up by name. The font and sound libraries (and the many libraries they bring) are opened so,
// the first time text is drawn or a sound device is opened, which keeps them out of the time before
// the first frame. A library once opened stays loaded until the process ends.
#include <SDL_loadso.h>

#include <initializer_list>
#include <string>

namespace eng {

class SharedLibrary {
  public:
    // Opens the first of `files` that loads (file names as the dynamic loader finds them).
    explicit SharedLibrary(std::initializer_list<const char*> files) {
        for (const char* file : files)
            if ((handle_ = SDL_LoadObject(file)) != nullptr)
                return;
        problem_ = std::string("cannot load ") + *files.begin() + ": " + SDL_GetError();
    }
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Sets `function` to the library's function of that name; a missing one is remembered.
    template <typename Function> void find(Function*& function, const char* name) {
        function = handle_ ? reinterpret_cast<Function*>(SDL_LoadFunction(handle_, name)) : nullptr;
        if (!function && problem_.empty())
            problem_ = std::string("the library has no ") + name;
    }
    // True when the library loaded and every function asked for was found.
    bool complete() const { return problem_.empty(); }
    // Why it is not complete ("" when it is).
    const std::string& problem() const { return problem_; }

  private:
    void* handle_ = nullptr;
    std::string problem_;
};

} // namespace eng
