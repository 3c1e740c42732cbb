#pragma once
// SettingsStore: a persistent typed key-value store.
//
// Keys never written read false, 0, 0.0 and "". flush() writes the whole store atomically: a temporary
// file beside the real one, fsync, rename, fsync of the folder, so a crash at any moment leaves either
// the old or the new file. A file that cannot be parsed, or one above 1 MB or not a plain file, gives
// the defaults; it is kept aside under another name and one log line says so. A settings file that is a
// link is never read through (it is kept aside the same way), and a write replaces the link, never its
// target. A folder that cannot be written
// keeps the values in memory and logs once.
//
// A flush whose content is what was last written costs nothing. In the background mode (the game's)
// flush() hands the content to a writer thread and returns at once, so no frame waits for the disk;
// the writer always writes the newest content, each file whole, and the store finishes the last write
// before it goes.
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace eng {

class FreshFile;

class SettingsStore {
  public:
    enum class Writes { Immediate, Background };

    // Where the values are kept: `folder`/settings.json. An empty folder keeps them in memory only.
    explicit SettingsStore(std::string folder, Writes writes = Writes::Immediate);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    bool getBool(const std::string& key) const;
    int getInt(const std::string& key) const;
    float getFloat(const std::string& key) const;
    std::string getString(const std::string& key) const;
    bool has(const std::string& key) const { return values_.contains(key); }

    void setBool(const std::string& key, bool value) { values_[key] = value; }
    void setInt(const std::string& key, int value) { values_[key] = value; }
    void setFloat(const std::string& key, float value) { values_[key] = value; }
    void setString(const std::string& key, const std::string& value) { values_[key] = value; }

    // Writes the store to disk; false (and one log line) when it could not. In the background mode the
    // write happens on the writer thread and flush() answers true.
    bool flush();
    // Returns once every flush so far is on disk.
    void waitForWrites();

    const std::string& filePath() const { return path_; }
    // The default per-user folder: $XDG_DATA_HOME/lollyvale (when it is absolute) or
    // ~/.local/share/lollyvale.
    static std::string defaultFolder(const std::string& appName);

    // The two halves of flush(), for tests that stop between them as a crash would.
    bool writeTemporary();
    bool commitTemporary();

  private:
    struct Writer;
    void load();
    void keepDamagedFile(const std::string& why);
    bool writeTemporaryText(const std::string& text);
    std::unique_ptr<FreshFile> pending_; // written, not yet renamed into place
    bool writeFile(const std::string& text);

    std::string folder_;
    std::string path_;
    nlohmann::json values_ = nlohmann::json::object();
    bool reportedWriteFailure_ = false;
    std::string lastWritten_;
    std::unique_ptr<Writer> writer_;
};

} // namespace eng
