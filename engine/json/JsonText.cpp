#include "engine/json/JsonText.h"

#include "engine/json/RecordJson.h"

namespace engine {

// The library's own serializer, writing into text_, and one string value whose capacity is reused
// for every string escaped.
struct JsonText::Escaper {
    explicit Escaper(std::string& out)
        : serializer(nlohmann::detail::output_adapter<char, std::string>(out), ' ', Json::error_handler_t::replace) {}

    nlohmann::detail::serializer<Json> serializer;
    Json cell = std::string();
};

JsonText::JsonText() : escaper_(std::make_unique<Escaper>(text_)) {}

JsonText::~JsonText() = default;

void JsonText::AppendString(std::string_view value) {
    escaper_->cell.get_ref<std::string&>().assign(value);
    escaper_->serializer.dump(escaper_->cell, false, false, 0);
}

}  // namespace engine
