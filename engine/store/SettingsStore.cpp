/*
 * Keeps a JSON object of settings in memory and mirrors it to one file. Loading fills the object
 * once, in the constructor; getters read it leniently, and flushing turns it into text that is
 * compared with the last text loaded or handed on, so an unchanged store writes nothing. A write
 * has two halves, a temporary file and then its commit, run either by the caller or by a writer
 * thread. That thread receives finished text and never touches the values, so the values need no
 * lock.
 */
#include "engine/store/SettingsStore.h"

#include "engine/core/FileRead.h"
#include "engine/core/FileWrite.h"
#include "engine/core/Log.h"

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace eng {

namespace {
constexpr const char* kTag = "Settings";

// Creates each missing level in turn: "/a//b" tries "/a/" and then "/a/b/", skipping empty pieces.
// A level that already exists is no failure, and errno is left for the caller's log line.
bool makeFolders(const std::string& folder) {
    std::string partial;
    std::stringstream parts(folder);
    std::string piece;
    if (!folder.empty() && folder[0] == '/')
        partial = "/";
    while (std::getline(parts, piece, '/')) {
        if (piece.empty())
            continue;
        partial += piece + "/";
        if (mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

// Keys come out sorted, so equal values give equal text, which the comparison in flush() relies
// on. Invalid UTF-8 is replaced, since the default handler would throw.
std::string storeText(const nlohmann::json& values) {
    return values.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

// Writes the newest content it was given, one whole file at a time, on a thread of its own.
struct SettingsStore::Writer {
    explicit Writer(SettingsStore& store) : thread([this, &store] { run(store); }) {}
    ~Writer() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        thread.join();
    }
    // There is one slot, not a queue: if B and then C are posted while A is being written, C
    // replaces B and the disk sees A, then C.
    void post(std::string text) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            pending = std::move(text);
        }
        wake.notify_all();
    }
    void waitUntilIdle() {
        std::unique_lock<std::mutex> lock(mutex);
        // Both conditions matter: run() empties the slot before it starts writing, so an empty
        // slot alone does not mean the text is on disk.
        idle.wait(lock, [this] { return !pending && !writing; });
    }
    void run(SettingsStore& store) {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return pending || stopping; });
            // Pending text is looked at before stopping, so text posted just before destruction is
            // still written.
            if (!pending)
                return; // stopping, and everything is written
            std::string text = std::move(*pending);
            pending.reset();
            writing = true;
            // The lock is released during the disk work so that post() never waits for it.
            lock.unlock();
            store.writeFile(text);
            lock.lock();
            writing = false;
            idle.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable wake, idle;
    std::optional<std::string> pending;
    bool writing = false;
    bool stopping = false;
    std::thread thread; // last: starts when everything above exists
};

SettingsStore::SettingsStore(std::string folder, Writes writes) : folder_(std::move(folder)) {
    if (folder_.empty())
        return;
    path_ = folder_ + "/settings.json";
    load();
    if (writes == Writes::Background)
        writer_ = std::make_unique<Writer>(*this);
}

SettingsStore::~SettingsStore() {
    // The thread calls writeFile() on this store, so it must be joined while the other members
    // still exist.
    writer_.reset();
}

void SettingsStore::waitForWrites() {
    if (writer_)
        writer_->waitUntilIdle();
}

std::string SettingsStore::defaultFolder(const std::string& appName) {
    // A relative base folder is ignored, as the base-directory rules ask: it would put the settings
    // wherever the game happened to be started.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::string(xdg) + "/" + appName;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/" + appName;
    return "";
}

void SettingsStore::load() {
    struct stat st {};
    if (::lstat(path_.c_str(), &st) != 0)
        return; // a first start: nothing stored yet
    // The game's own settings are a few hundred bytes in a plain file: anything else (a link, which may
    // lead to another's file, a device, a file far beyond any the game writes) is not read, and is kept
    // aside like a damaged one.
    if (S_ISLNK(st.st_mode)) {
        keepDamagedFile("is a link, not the game's own file");
        return;
    }
    std::string text, error;
    if (!readOutsideFile(path_, FileKind::Settings, text, error)) {
        keepDamagedFile(S_ISREG(st.st_mode) ? "is larger than 1 MB" : "is not a plain file");
        return;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value instead of throwing.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        keepDamagedFile("could not be read");
        return;
    }
    values_ = std::move(parsed);
    // Holds the re-serialized form, not the file's own text, so differences in spacing or key
    // order alone cause no write.
    lastWritten_ = storeText(values_);
}

// Takes the first free name: ".damaged", then ".damaged-1" and so on, up to 999. The values stay
// empty, so the getters give defaults.
void SettingsStore::keepDamagedFile(const std::string& why) {
    std::string aside = path_ + ".damaged";
    for (int i = 1; access(aside.c_str(), F_OK) == 0 && i < 1000; ++i)
        aside = path_ + ".damaged-" + std::to_string(i);
    if (std::rename(path_.c_str(), aside.c_str()) == 0)
        log::warn(kTag, "settings file ", path_, " ", why, "; kept as ", aside, ", using defaults");
    else
        log::warn(kTag, "settings file ", path_, " ", why, "; using defaults");
}

bool SettingsStore::getBool(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return false;
    if (it->is_boolean())
        return it->get<bool>();
    if (it->is_number())
        return it->get<double>() != 0;
    return false;
}

int SettingsStore::getInt(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_number())
        return it != values_.end() && it->is_boolean() ? static_cast<int>(it->get<bool>()) : 0;
    double v = it->get<double>();
    // Converting an out-of-range double to int is undefined, so 3000000000 reads as 0. A fraction
    // within range is cut toward zero: 2.9 gives 2.
    if (v > 2147483647.0 || v < -2147483648.0)
        return 0;
    return it->is_number_integer() ? it->get<int>() : static_cast<int>(v);
}

float SettingsStore::getFloat(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_number())
        return 0.0f;
    return it->get<float>();
}

std::string SettingsStore::getString(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_string())
        return "";
    return it->get<std::string>();
}

bool SettingsStore::writeTemporary() {
    return writeTemporaryText(storeText(values_));
}

bool SettingsStore::writeTemporaryText(const std::string& text) {
    if (path_.empty())
        return true;
    if (!makeFolders(folder_)) {
        if (!reportedWriteFailure_)
            log::warn(kTag, "cannot create the settings folder ", folder_, ": ", std::strerror(errno),
                      "; settings are kept for this run only");
        // Silences repeats of this warning until a commit succeeds.
        reportedWriteFailure_ = true;
        return false;
    }
    pending_ = std::make_unique<FreshFile>(path_);
    if (!pending_->ok() || !pending_->write(text) || !pending_->finish()) {
        if (!reportedWriteFailure_)
            log::warn(kTag, "writing ", path_, " failed (", pending_->error(),
                      "); settings are kept for this run only");
        reportedWriteFailure_ = true;
        pending_.reset();
        return false;
    }
    return true;
}

bool SettingsStore::commitTemporary() {
    if (path_.empty())
        return true;
    bool moved = pending_ && pending_->commit();
    if (!moved)
        log::warn(kTag, "replacing ", path_, " failed",
                  pending_ ? " (" + pending_->error() + ")" : std::string(": nothing was written"));
    pending_.reset();
    if (moved)
        reportedWriteFailure_ = false;
    return moved;
}

bool SettingsStore::writeFile(const std::string& text) {
    // The commit runs only if the temporary file was completed, so a failed write leaves the old
    // file in place.
    return writeTemporaryText(text) && commitTemporary();
}

bool SettingsStore::flush() {
    if (path_.empty())
        return true;
    std::string text = storeText(values_);
    if (text == lastWritten_)
        return true;
    if (writer_) {
        lastWritten_ = text;
        writer_->post(std::move(text));
        return true;
    }
    if (!writeFile(text))
        return false;
    // Recorded only after success, so a failed immediate write is tried again by the next flush.
    lastWritten_ = std::move(text);
    return true;
}

} // namespace eng
