#include "engine/JsonReader.h"

#include <utility>
#include <vector>

#include <fmt/format.h>

namespace bg {
namespace {

using json = nlohmann::json;

// Builds the value as the parser reports it, as the library's own builder does, with the two refusals
// on top. A refusal stops the parser at once: nothing past it is read.
class StrictBuilder {
public:
    explicit StrictBuilder(size_t maxDepth) : maxDepth_(maxDepth) {}

    json root;
    std::string error;

    bool null() { return Add(nullptr) != nullptr; }
    bool boolean(bool value) { return Add(value) != nullptr; }
    bool number_integer(json::number_integer_t value) { return Add(value) != nullptr; }
    bool number_unsigned(json::number_unsigned_t value) { return Add(value) != nullptr; }
    bool number_float(json::number_float_t value, const std::string&) { return Add(value) != nullptr; }
    bool string(json::string_t& value) { return Add(std::move(value)) != nullptr; }
    bool binary(json::binary_t& value) { return Add(std::move(value)) != nullptr; }

    bool start_object(size_t) { return Open(json::object()); }
    bool start_array(size_t) { return Open(json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(json::string_t& name) {
        auto& members = open_.back()->get_ref<json::object_t&>();
        const auto [it, added] = members.emplace(std::move(name), nullptr);
        if (!added) return Refuse(fmt::format("member \"{0}\" appears twice in one object", it->first));
        member_ = &it->second;
        return true;
    }

    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception& e) {
        return Refuse(e.what());
    }

private:
    // Where the value goes: the top, the end of the open array, or the member whose name came last.
    // The pointers stay valid: a container only grows while none of its elements is open.
    template <typename Value>
    json* Add(Value&& value) {
        if (open_.empty()) {
            root = std::forward<Value>(value);
            return &root;
        }
        json& parent = *open_.back();
        if (parent.is_array()) {
            parent.get_ref<json::array_t&>().emplace_back(std::forward<Value>(value));
            return &parent.back();
        }
        *member_ = std::forward<Value>(value);
        return member_;
    }

    bool Open(json&& container) {
        if (open_.size() >= maxDepth_)
            return Refuse(fmt::format("nesting deeper than {0} levels", maxDepth_));
        open_.push_back(Add(std::move(container)));
        return true;
    }

    bool Close() {
        open_.pop_back();
        return true;
    }

    bool Refuse(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }

    size_t maxDepth_;
    std::vector<json*> open_;
    json* member_ = nullptr;
};

}  // namespace

std::optional<json> JsonReader::Parse(std::string_view text, size_t maxDepth, std::string* error) {
    StrictBuilder builder(maxDepth);
    if (!json::sax_parse(text.begin(), text.end(), &builder) || !builder.error.empty()) {
        if (error) *error = builder.error.empty() ? std::string("not JSON") : std::move(builder.error);
        return std::nullopt;
    }
    return std::move(builder.root);
}

}  // namespace bg
