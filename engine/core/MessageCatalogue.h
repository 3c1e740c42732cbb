#pragma once
// MessageCatalogue: the translations of one language, read from a compiled gettext catalogue (.mo).
//
// A catalogue maps each original text (the message id) to its translation. A text the catalogue lacks,
// or holds with an empty translation, is answered as it is, so an empty catalogue is the original
// language. Only singular messages are used; a plural entry answers its first form. The reader takes
// the bytes of the file, either byte order, and rejects a damaged file whole (no half-read catalogue).
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

class MessageCatalogue {
  public:
    MessageCatalogue() = default;

    // Reads a .mo file's bytes; false (and the catalogue left empty) when they are not one.
    bool load(std::string_view bytes);
    // Reads a .mo file; false when it cannot be read or is not one.
    bool loadFile(const std::string& path);

    // The translation of `text`, or `text` itself.
    std::string translate(const std::string& text) const;
    bool has(const std::string& text) const { return messages_.count(text) > 0; }
    size_t size() const { return messages_.size(); }
    bool empty() const { return messages_.empty(); }

  private:
    std::unordered_map<std::string, std::string> messages_;
};

} // namespace eng
