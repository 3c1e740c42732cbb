#pragma once
// Assets: finds a file of the asset pack by its bare name.
//
// The pack is a folder with sub-folders (images, sounds, …). It is indexed once; a bare name then
// finds its file wherever it lies. Absolute paths are taken as they are (the kitchen's saved picture).
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Assets {
  public:
    explicit Assets(std::string root = "");

    // The full path of a file, or "" when the pack has no such file.
    std::string fullPath(const std::string& name) const;
    bool exists(const std::string& name) const { return !fullPath(name).empty(); }
    // The bare names of the pack's files that start with `prefix` and end with `suffix`, in name order.
    std::vector<std::string> namesLike(const std::string& prefix, const std::string& suffix) const;
    const std::string& root() const { return root_; }
    // Looks at the pack's folder again: files that came since (a pack that arrives in parts) are found
    // from now on; the files known before keep their paths.
    void refresh();
    size_t size() const { return index_.size(); }

  private:
    void indexFolder(const std::string& folder, int depth);

    std::string root_;
    std::unordered_map<std::string, std::string> index_;
};

} // namespace eng
