// Fuzzes the record JSON reader: any text read over a record of every field kind must not crash,
// and whatever it leaves in the record must write and read back to the same text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/RecordJson.h"

namespace {

enum class Kind { A, B = 7 };

struct Leaf {
    int level = 1;
    std::string tag;
    std::vector<float> weights;
    template <class V>
    void Fields(V& v) {
        v("level", level)("tag", tag)("weights", weights);
    }
};

struct Everything {
    std::string name = "n";
    bool flag = false;
    int i = 0;
    std::int64_t wide = 0;
    std::uint8_t small = 0;
    float f = 0.5f;
    double d = 0.25;
    Kind kind = Kind::A;
    engine::Color color{1, 1, 1, 1};
    std::vector<std::string> keys;
    std::vector<Leaf> leaves;
    Leaf leaf;
    template <class V>
    void Fields(V& v) {
        v("name", name)("flag", flag)("i", i)("wide", wide)("small", small)("f", f)("d", d)("kind", kind)(
            "color", color)("keys", keys)("leaves", leaves)("leaf", leaf);
    }
};

std::string RoundTrip(const Everything& record) {
    const std::string written = engine::RecordJson::Write(record);
    Everything again;
    if (!engine::RecordJson::Overwrite(written, again)) std::abort();
    if (engine::RecordJson::Write(again) != written) std::abort();
    return written;
}

}  // namespace

// The input parses once (Overwrite is that parse and ReadInto); a record left at its defaults is
// compared with their text, whose round trip is checked once, instead of being read back again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string defaults = RoundTrip(Everything{});
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Everything record;
    if (auto parsed = engine::RecordJson::Parse(text)) {
        if (parsed->is_object()) (void)engine::RecordJson::ReadInto(*parsed, record);
        (void)engine::RecordJson::Get(*parsed, "i", 0);
        (void)engine::RecordJson::Get(*parsed, "keys", std::vector<std::string>{});
        (void)engine::RecordJson::Dump(*parsed);
    }
    if (engine::RecordJson::Write(record) != defaults) (void)RoundTrip(record);
    return 0;
}
