/*
 * Parses a compiled gettext catalogue into a map from original to translated text. Reader checks
 * offsets against the length of the input and puts words in the right byte order, which load()
 * picks from the magic number. Entries gather in a local map that replaces messages_ only at the
 * end, so a failed load leaves the catalogue empty.
 */
#include "engine/core/MessageCatalogue.h"

#include "engine/core/FileRead.h"

#include <cstdint>

namespace eng {

namespace {

constexpr uint32_t kMagic = 0x950412de;
constexpr uint32_t kMagicSwapped = 0xde120495;

class Reader {
  public:
    Reader(std::string_view bytes, bool swapped) : bytes_(bytes), swapped_(swapped) {}

    // Compares by subtraction, since at + 4 could overflow. The bytes 01 00 00 00 give 1, or
    // 0x01000000 when swapped.
    bool word(size_t at, uint32_t& out) const {
        if (at > bytes_.size() || bytes_.size() - at < 4)
            return false;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            int shift = swapped_ ? 8 * (3 - i) : 8 * i;
            v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes_[at + i])) << shift;
        }
        out = v;
        return true;
    }

    // The string that the table entry at `at` (length, offset) points to.
    bool string(size_t at, std::string_view& out) const {
        uint32_t length = 0, offset = 0;
        if (!word(at, length) || !word(at + 4, offset))
            return false;
        if (offset > bytes_.size() || bytes_.size() - offset < length)
            return false;
        out = bytes_.substr(offset, length);
        return true;
    }

  private:
    std::string_view bytes_;
    bool swapped_;
};

} // namespace

bool MessageCatalogue::load(std::string_view bytes) {
    messages_.clear();
    // The header is seven 32-bit words; this check also guarantees that the magic number below can
    // be read.
    if (bytes.size() < 28)
        return false;
    uint32_t magic = 0;
    Reader little(bytes, false);
    little.word(0, magic);
    if (magic != kMagic && magic != kMagicSwapped)
        return false;
    Reader in(bytes, magic == kMagicSwapped);
    uint32_t revision = 0, count = 0, originals = 0, translations = 0;
    if (!in.word(4, revision) || !in.word(8, count) || !in.word(12, originals) || !in.word(16, translations))
        return false;
    // The high half of the revision is its major number; 0 and 1 are accepted. Each message takes
    // two 8-byte table entries, so 1600 bytes can hold at most 100, which bounds the loop.
    if (revision >> 16 > 1 || count > bytes.size() / 16)
        return false;
    std::unordered_map<std::string, std::string> read;
    for (uint32_t i = 0; i < count; ++i) {
        std::string_view id, text;
        if (!in.string(size_t{originals} + 8 * size_t{i}, id) ||
            !in.string(size_t{translations} + 8 * size_t{i}, text))
            return false;
        if (id.empty())
            continue; // the catalogue's header
        // A plural entry holds its forms one after another, each ended by a NUL: the first form is
        // the singular.
        id = id.substr(0, id.find('\0'));
        text = text.substr(0, text.find('\0'));
        // An empty translation is left out so that translate() falls back to the original. For a
        // repeated id, emplace keeps the first.
        if (!text.empty())
            read.emplace(std::string(id), std::string(text));
    }
    messages_ = std::move(read);
    return true;
}

bool MessageCatalogue::loadFile(const std::string& path) {
    std::string bytes, error;
    if (!readOutsideFile(path, FileKind::Catalogue, bytes, error)) {
        messages_.clear();
        return false;
    }
    return load(bytes);
}

std::string MessageCatalogue::translate(const std::string& text) const {
    auto it = messages_.find(text);
    return it == messages_.end() ? text : it->second;
}

} // namespace eng
