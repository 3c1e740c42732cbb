/*
 * Walks the pack's folder at construction and answers lookups of bare names from hash tables,
 * without touching the disk. indexFolder fills the plain index and hands language folders to
 * indexLanguageFolder, which keeps its finds in separate tables. fullPath then asks the chosen
 * language's copies first, the plain index second and the disk last. refresh adds entries but
 * removes none, so a stored path can outlive its file.
 */
#include "engine/core/Assets.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

namespace {
// stat follows links, so a link to a regular file counts as a file; a failed stat answers false.
bool isFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
} // namespace

Assets::Assets(std::string root, std::string language)
    : root_(std::move(root)), language_(std::move(language)) {
    // With no root the tables stay empty, yet fullPath still resolves absolute paths.
    if (root_.empty())
        return;
    if (!isFolder(root_)) {
        struct stat st {};
        log::error("Assets", "the asset folder ", root_,
                   ::stat(root_.c_str(), &st) == 0 ? " is not a folder" : " does not exist",
                   "; every picture and sound will be missing");
        // root_ keeps its value here, so a later refresh can index the folder once it exists.
        return;
    }
    indexFolder(root_, 0);
    if (!language_.empty() && !languages_.count(language_))
        log::info("Assets", "the pack has no files in the language ", language_,
                  "; every file is the original one");
}

bool Assets::isLanguageCode(const std::string& name) {
    auto small = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            if (name[i] < 'a' || name[i] > 'z')
                return false;
        return true;
    };
    // For "pt_BR" this gives 2, and the full size must then be 2 + 3; "images" gives 6 and fails
    // the length test.
    size_t letters = name.find('_');
    if (letters == std::string::npos)
        letters = name.size();
    if (letters < 2 || letters > 3 || !small(0, letters))
        return false;
    if (letters == name.size())
        return true;
    return name.size() == letters + 3 && std::isupper(static_cast<unsigned char>(name[letters + 1])) &&
           std::isupper(static_cast<unsigned char>(name[letters + 2]));
}

void Assets::indexLanguageFolder(const std::string& folder, const std::string& code) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    // Registered before any file is read, so an empty language folder still counts as a language
    // of the pack.
    languages_.insert(code);
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        std::string path = folder + "/" + name;
        if (name[0] == '.' || !isFile(path))
            continue;
        // Names from every language go in, the chosen one included; fullPath can do so because it
        // consults this set after localised_ has missed.
        anyLanguageHas_.insert(name);
        if (code == language_)
            localised_.emplace(name, path);
    }
    ::closedir(dir);
}

void Assets::refresh() {
    if (!root_.empty() && isFolder(root_))
        indexFolder(root_, 0);
}

// The root is depth 0 and "sounds" is depth 1, so "sounds/it" is met while listing at depth 1.
// Folders are entered down to depth 4, and what lies deeper is not indexed.
void Assets::indexFolder(const std::string& folder, int depth) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        std::string path = folder + "/" + name;
        // The kind from the folder listing spares a stat per file; links and odd file systems are asked.
        bool folderEntry = entry->d_type == DT_DIR ||
                           ((entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) && isFolder(path));
        if (folderEntry) {
            // The test goes by name alone: a folder "images/abc" is taken for a language too, and
            // its files stay out of the plain index.
            if (depth == 1 && isLanguageCode(name))
                indexLanguageFolder(path, name);
            else if (depth < 4)
                indexFolder(path, depth + 1);
        } else if (depth > 0 || index_.count(name) == 0) {
            index_.emplace(name, path); // the first file of a name wins
        }
    }
    ::closedir(dir);
}

std::vector<std::string> Assets::namesLike(const std::string& prefix, const std::string& suffix) const {
    std::vector<std::string> names;
    for (const auto& entry : index_) {
        const std::string& name = entry.first;
        // The length test keeps the subtraction below from wrapping and stops prefix and suffix
        // from overlapping: "ab" and "bc" do not match "abc".
        if (name.size() >= prefix.size() + suffix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            names.push_back(name);
    }
    // The hash map has no useful order, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string Assets::fullPath(const std::string& name) const {
    if (name.empty())
        return "";
    if (name[0] == '/')
        return isFile(name) ? name : "";
    if (!language_.empty()) {
        auto copy = localised_.find(name);
        if (copy != localised_.end())
            return copy->second;
        // exchange comes last, so the flag is spent only when there is something to log, and one
        // caller alone sees it still false.
        if (anyLanguageHas_.count(name) && languages_.count(language_) && !fallbackLogged_.exchange(true))
            log::info("Assets", "files the language ", language_,
                      " lacks are the original ones (the first asked for: ", name, ")");
    }
    auto it = index_.find(name);
    if (it != index_.end())
        return it->second;
    // Names with a folder part ("images/x.png") are looked up under the root.
    if (!root_.empty() && name.find('/') != std::string::npos && name.find("..") == std::string::npos) {
        // The root is joined without consulting the language, so "sounds/x.ogg" gives the original
        // even when a copy exists.
        std::string path = root_ + "/" + name;
        if (isFile(path))
            return path;
    }
    return "";
}

} // namespace eng
