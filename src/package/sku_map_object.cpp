#include "package/sku_map_object.h"

#include <nlohmann/json.hpp>

#include "base/gbk.h"
#include "package/embedded_json.h"
#include "package/script_object.h"

namespace qinghe {
namespace {

using OrderedJson = nlohmann::ordered_json;

constexpr std::string_view kSkuMap = "skuMap";
constexpr std::string_view kPropertyMemoMap = "propertyMemoMap";

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool is_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$';
}

// The position of the '{' of `name: {` or `name = {` (the name quoted or not), for the
// first occurrence of the name that opens an object; npos when none does.
size_t object_open(std::string_view page, std::string_view name) {
    for (size_t at = find_marker(page, name); at != std::string_view::npos;
         at = find_marker(page, name, at + name.size())) {
        size_t i = at + name.size();
        if (i < page.size() && (page[i] == '"' || page[i] == '\'')) ++i;
        while (i < page.size() && is_blank(page[i])) ++i;
        if (i >= page.size() || (page[i] != ':' && page[i] != '=')) continue;
        ++i;
        while (i < page.size() && is_blank(page[i])) ++i;
        if (i < page.size() && page[i] == '{') return i;
    }
    return std::string_view::npos;
}

// A script object literal (UTF-8) as JSON: keys written bare or in single
// quotes, and strings in single quotes, put in double quotes; a comma before
// a closing bracket dropped. Everything else stays as it is.
std::string script_object_to_json(std::string_view literal) {
    std::string out;
    out.reserve(literal.size() + 64);
    char last = '\0';  // the last byte outside strings that was not a blank
    size_t at = 0;
    while (at < literal.size()) {
        const char c = literal[at];
        if (c == '"' || c == '\'') {
            out.push_back('"');
            size_t i = at + 1;
            for (; i < literal.size() && literal[i] != c; ++i) {
                if (literal[i] == '\\' && i + 1 < literal.size()) {
                    // \' needs no escape inside double quotes.
                    if (literal[i + 1] != '\'') out.push_back('\\');
                    out.push_back(literal[++i]);
                } else {
                    if (literal[i] == '"') out.push_back('\\');
                    out.push_back(literal[i]);
                }
            }
            out.push_back('"');
            at = i + 1;
            last = '"';
            continue;
        }
        if (is_name_char(c) && (last == '{' || last == ',')) {
            size_t end = at;
            while (end < literal.size() && is_name_char(literal[end])) ++end;
            size_t after = end;
            while (after < literal.size() && is_blank(literal[after])) ++after;
            const std::string_view name = literal.substr(at, end - at);
            if (after < literal.size() && literal[after] == ':') {
                out.append("\"").append(name).append("\"");
            } else {
                out.append(name);
            }
            last = name.back();
            at = end;
            continue;
        }
        if (c == '}' || c == ']') {
            // A trailing comma, which script allows and JSON does not.
            size_t back = out.size();
            while (back > 0 && is_blank(out[back - 1])) --back;
            if (back > 0 && out[back - 1] == ',') out.erase(back - 1, 1);
        }
        out.push_back(c);
        if (!is_blank(c)) last = c;
        ++at;
    }
    return out;
}

std::optional<OrderedJson> read_object(std::string_view page, std::string_view name) {
    const size_t open = object_open(page, name);
    if (open == std::string_view::npos) return std::nullopt;
    const auto literal = cut_script_object(page, open);
    if (!literal) return std::nullopt;
    OrderedJson value =
        OrderedJson::parse(script_object_to_json(gbk_to_utf8(*literal)), nullptr, false);
    if (value.is_discarded() || !value.is_object()) return std::nullopt;
    return value;
}

// A string as GBK text, a number as written in the data; empty otherwise.
Text value_text(const OrderedJson& value) {
    if (value.is_string()) return data_text(value.get_ref<const std::string&>());
    if (value.is_number()) return value.dump();
    return {};
}

Text without_end_semicolons(Text key) {
    while (!key.empty() && key.front() == ';') key.erase(0, 1);
    while (!key.empty() && key.back() == ';') key.pop_back();
    return key;
}

}  // namespace

std::optional<std::vector<SkuMapEntry>> read_sku_map_object(std::string_view page) {
    const std::optional<OrderedJson> map = read_object(page, kSkuMap);
    if (!map) return std::nullopt;
    std::vector<SkuMapEntry> entries;
    for (const auto& [key, value] : map->items()) {
        if (!value.is_object()) continue;
        const auto price = value.find("price");
        if (price == value.end()) continue;
        SkuMapEntry entry;
        entry.key = without_end_semicolons(data_text(key));
        entry.price = value_text(*price);
        if (const auto stock = value.find("stock"); stock != value.end())
            entry.stock = value_text(*stock);
        if (entry.price.empty()) continue;
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<std::pair<Text, Text>> read_property_memo_map(std::string_view page) {
    std::vector<std::pair<Text, Text>> names;
    const std::optional<OrderedJson> map = read_object(page, kPropertyMemoMap);
    if (!map) return names;
    for (const auto& [key, value] : map->items()) {
        Text name = value_text(value);
        if (!name.empty()) names.emplace_back(data_text(key), std::move(name));
    }
    return names;
}

}  // namespace qinghe
