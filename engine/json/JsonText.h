// Compact JSON text built piece by piece into a buffer kept between uses, for writers that would
// otherwise copy their data into a JSON tree first. Strings are escaped exactly as RecordJson::Dump
// escapes them (invalid UTF-8 replaced by U+FFFD), so the text is the same byte for byte. After the
// buffers have grown to the largest text written, a new text allocates nothing. Any thread; one
// object is not shared between threads.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class JsonText {
public:
    JsonText();
    ~JsonText();
    JsonText(const JsonText&) = delete;
    JsonText& operator=(const JsonText&) = delete;

    // Starts a new text, keeping the buffer's capacity.
    void Clear() { text_.clear(); }
    // Punctuation and other text that is JSON already ("{", "],", a member name in quotes).
    void AppendRaw(std::string_view json) { text_.append(json); }
    // `value` as a quoted, escaped JSON string.
    void AppendString(std::string_view value);
    // A JSON array of the strings `first..last` yields through `text(element)`.
    template <class It, class ToText>
    void AppendStringArray(It first, It last, ToText text) {
        AppendRaw("[");
        for (It it = first; it != last; ++it) {
            if (it != first) AppendRaw(",");
            AppendString(text(*it));
        }
        AppendRaw("]");
    }

    const std::string& Text() const { return text_; }

private:
    struct Escaper;

    std::string text_;
    std::unique_ptr<Escaper> escaper_;
};

}  // namespace engine
