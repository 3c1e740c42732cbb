#pragma once
// Assets: finds a file of the asset pack by its bare name.
//
// The pack is a folder with sub-folders (images, sounds, …). It is indexed once; a bare name then
// finds its file wherever it lies. Absolute paths are taken as they are (the kitchen's saved picture).
//
// Languages: a sub-folder of a pack folder named by a language code ("sounds/it", "images/pt_BR")
// holds that language's copies of files, under the original names. Such folders are not part of the
// plain index. With a language chosen, its copies stand in for the originals; a name that another
// language has a copy of but the chosen one lacks is answered with the original, and that is logged
// once (a pack whose language lacks a few lines still plays, in the original voice for those).
#include <atomic>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace eng {

class Assets {
  public:
    explicit Assets(std::string root = "", std::string language = "");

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

    // The language whose copies stand in ("" for none), and the languages the pack has copies for.
    const std::string& language() const { return language_; }
    const std::set<std::string>& languages() const { return languages_; }

    // Whether a folder name is a language code: two or three small letters, and maybe "_" and a
    // country's two capitals ("it", "fil", "pt_BR").
    static bool isLanguageCode(const std::string& name);

  private:
    void indexFolder(const std::string& folder, int depth);
    void indexLanguageFolder(const std::string& folder, const std::string& code);

    std::string root_;
    std::string language_;
    std::unordered_map<std::string, std::string> index_;
    std::unordered_map<std::string, std::string> localised_; // the chosen language's copies
    std::unordered_set<std::string> anyLanguageHas_;         // names some language has a copy of
    std::set<std::string> languages_;
    mutable std::atomic<bool> fallbackLogged_{false};
};

} // namespace eng
