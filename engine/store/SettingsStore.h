#pragma once
// SettingsStore: a persistent typed key-value store.
//
// Keys never written read false, 0, 0.0 and "". flush() writes the whole store atomically: a temporary
// file beside the real one, fsync, rename, fsync of the folder, so a crash at any moment leaves either
// the old or the new file. A file that cannot be parsed gives the defaults; it is kept aside under
// another name and one log line says so. A folder that cannot be written keeps the values in memory
// and logs once.
#include <nlohmann/json.hpp>

#include <string>

namespace eng {

class SettingsStore {
  public:
    // Where the values are kept: `folder`/settings.json. An empty folder keeps them in memory only.
    explicit SettingsStore(std::string folder);

    bool getBool(const std::string& key) const;
    int getInt(const std::string& key) const;
    float getFloat(const std::string& key) const;
    std::string getString(const std::string& key) const;
    bool has(const std::string& key) const { return values_.contains(key); }

    void setBool(const std::string& key, bool value) { values_[key] = value; }
    void setInt(const std::string& key, int value) { values_[key] = value; }
    void setFloat(const std::string& key, float value) { values_[key] = value; }
    void setString(const std::string& key, const std::string& value) { values_[key] = value; }

    // Writes the store to disk; false (and one log line) when it could not.
    bool flush();

    const std::string& filePath() const { return path_; }
    // The default per-user folder: $XDG_DATA_HOME/lollyvale or ~/.local/share/lollyvale.
    static std::string defaultFolder(const std::string& appName);

    // The two halves of flush(), for tests that stop between them as a crash would.
    bool writeTemporary();
    bool commitTemporary();

  private:
    void load();
    void keepDamagedFile();

    std::string folder_;
    std::string path_;
    nlohmann::json values_ = nlohmann::json::object();
    bool reportedWriteFailure_ = false;
};

} // namespace eng
