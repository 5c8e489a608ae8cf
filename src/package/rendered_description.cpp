#include "package/rendered_description.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/address_resolver.h"

namespace qinghe {

namespace {

enum class MatchBy { IdIs, ClassNamed, ClassBeginsWith };

struct ContainerForm {
    MatchBy match;
    std::string_view value;
};

// The containers of the header's table, in its order.
constexpr ContainerForm kContainers[] = {
    {MatchBy::ClassNamed, "descV8-container"},
    {MatchBy::ClassNamed, "desc-root"},
    {MatchBy::ClassBeginsWith, "Desc--"},
    {MatchBy::IdIs, "J_DivItemDesc"},
    {MatchBy::IdIs, "description"},
    {MatchBy::IdIs, "desc-lazyload-container"},
    {MatchBy::ClassNamed, "od-pc-offer-description"},
};

// The attributes that name a picture, in the order they count: the lazy
// loaders' real address first, src (often a spacer or the browser's local
// copy) last.
constexpr std::string_view kPictureAttributes[] = {"data-src", "data-ks-lazyload", "data-lazyload",
                                                   "src"};

// The picture extensions after which the picture servers append a size or
// format suffix ("….jpg_790x10000q75.jpg", "….png_.webp").
constexpr std::string_view kExtensions[] = {".jpg", ".jpeg", ".png", ".gif", ".webp"};

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

bool is_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == ':';
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// One tag of the markup: "<name attributes…>" from `start` to just after `end`.
struct Tag {
    size_t start = 0;
    size_t end = 0;  // one past the '>'
    std::string_view name;
    bool closing = false;
};

// The tag that begins at page[at] == '<', or nothing when none does (a lone
// '<', a comment, a declaration). A tag ends at its first '>' and holds no
// '<': browsers write neither inside the attribute values they save, and a
// hostile page full of unclosed tags is then scanned once, not once per '<'.
// Markup delimiters are ASCII below 0x40, which no GBK trail byte is, so the
// GBK text is scanned byte by byte.
std::optional<Tag> tag_at(std::string_view page, size_t at) {
    Tag tag;
    tag.start = at;
    size_t p = at + 1;
    if (p < page.size() && page[p] == '/') {
        tag.closing = true;
        ++p;
    }
    const size_t name = p;
    while (p < page.size() && is_name_char(page[p])) ++p;
    if (p == name ||
        !((page[name] >= 'a' && page[name] <= 'z') || (page[name] >= 'A' && page[name] <= 'Z')))
        return std::nullopt;
    tag.name = page.substr(name, p - name);
    const size_t close = page.find_first_of("<>", p);
    if (close == std::string_view::npos || page[close] == '<') return std::nullopt;
    tag.end = close + 1;
    return tag;
}

// The value of an attribute of a tag's text ("<img a=\"1\" b='2' c=3>"), with
// "&amp;" decoded; nothing when the tag lacks it.
std::optional<Text> attribute_value(std::string_view tag, std::string_view wanted) {
    size_t p = 1;
    while (p < tag.size() && is_name_char(tag[p])) ++p;  // the tag's name
    while (p < tag.size()) {
        while (p < tag.size() && (is_space(tag[p]) || tag[p] == '/')) ++p;
        const size_t name = p;
        while (p < tag.size() && is_name_char(tag[p])) ++p;
        if (p == name) {
            ++p;  // a stray byte (the closing '>')
            continue;
        }
        const std::string_view attribute = tag.substr(name, p - name);
        while (p < tag.size() && is_space(tag[p])) ++p;
        std::string_view value;
        if (p < tag.size() && tag[p] == '=') {
            ++p;
            while (p < tag.size() && is_space(tag[p])) ++p;
            if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
                const char quote = tag[p++];
                const size_t close = tag.find(quote, p);
                const size_t stop = close == std::string_view::npos ? tag.size() : close;
                value = tag.substr(p, stop - p);
                p = stop + 1;
            } else {
                const size_t start = p;
                while (p < tag.size() && !is_space(tag[p]) && tag[p] != '>') ++p;
                value = tag.substr(start, p - start);
            }
        }
        if (same_name(attribute, wanted)) return replace_text(value, "&amp;", "&");
    }
    return std::nullopt;
}

bool class_matches(std::string_view classes, const ContainerForm& form) {
    size_t p = 0;
    while (p < classes.size()) {
        while (p < classes.size() && is_space(classes[p])) ++p;
        const size_t start = p;
        while (p < classes.size() && !is_space(classes[p])) ++p;
        const std::string_view name = classes.substr(start, p - start);
        if (name.empty()) continue;
        if (form.match == MatchBy::ClassNamed && name == form.value) return true;
        if (form.match == MatchBy::ClassBeginsWith && name.starts_with(form.value)) return true;
    }
    return false;
}

bool is_container(std::string_view tag, const ContainerForm& form) {
    if (form.match == MatchBy::IdIs) {
        const auto id = attribute_value(tag, "id");
        return id && *id == form.value;
    }
    const auto classes = attribute_value(tag, "class");
    return classes && class_matches(*classes, form);
}

// The inner markup of the element whose opening tag is `open`: up to the
// close tag of the same name that matches it, or the end of the page.
std::string_view inner_markup(std::string_view page, const Tag& open) {
    int depth = 1;
    for (size_t at = page.find('<', open.end); at != std::string_view::npos;
         at = page.find('<', at + 1)) {
        const auto tag = tag_at(page, at);
        if (!tag) continue;
        if (same_name(tag->name, open.name)) {
            depth += tag->closing ? -1 : 1;
            if (depth == 0) return page.substr(open.end, at - open.end);
        }
        at = tag->end - 1;
    }
    return page.substr(open.end);
}

// The address with the size or format suffix after its first picture
// extension cut: "a.png_q90.jpg_.webp" is "a.png".
Text without_size_suffix(std::string_view address) {
    size_t cut = std::string_view::npos;
    for (std::string_view extension : kExtensions) {
        const int at = find_text(address, join_text({extension, "_"}));
        if (at > 0) cut = std::min(cut, static_cast<size_t>(at) - 1 + extension.size());
    }
    return Text(address.substr(0, cut));
}

bool is_web_reference(std::string_view value) {
    return value.starts_with("//") || value.starts_with("http://") || value.starts_with("https://");
}

// The description in one container's markup; found is false when no picture
// tag in it names a web picture.
RenderedDescription read_container(std::string_view markup, std::string_view page_address) {
    RenderedDescription description;
    size_t copied = 0;
    for (size_t at = markup.find('<'); at != std::string_view::npos;
         at = markup.find('<', at + 1)) {
        const auto tag = tag_at(markup, at);
        if (!tag) continue;
        if (!tag->closing && same_name(tag->name, "img")) {
            const std::string_view whole = markup.substr(tag->start, tag->end - tag->start);
            description.text.append(markup.substr(copied, tag->start - copied));
            copied = tag->end;
            const Text address = rendered_picture_address(whole, page_address);
            if (!address.empty()) {
                description.text += join_text({"<img src=\"", address, "\">"});
                description.pictures.push_back({address});
            }
        }
        at = tag->end - 1;
    }
    description.text.append(markup.substr(copied));
    description.found = !description.pictures.empty();
    return description;
}

}  // namespace

Text rendered_picture_address(std::string_view tag, std::string_view page_address) {
    for (std::string_view attribute : kPictureAttributes) {
        const auto value = attribute_value(tag, attribute);
        if (!value) continue;
        const Text reference = trim_text(*value);
        // A lazy loader's attribute may be present but empty: the next one
        // counts. Quotes, angle brackets and spaces are in no picture
        // address: an attribute holding one was cut short (a quote that
        // never closes) and would break the rewritten tag.
        if (!is_web_reference(reference) || reference.find_first_of("\"'<> \t\r\n") != Text::npos)
            continue;
        Text address = resolve_address(page_address, without_size_suffix(reference));
        return is_web_address(address) ? address : Text();
    }
    return {};
}

RenderedDescription find_rendered_description(std::string_view page,
                                              std::string_view page_address) {
    // Each container form's first element, found in one pass over the tags.
    std::optional<Tag> first[std::size(kContainers)];
    size_t missing = std::size(kContainers);
    for (size_t at = page.find('<'); at != std::string_view::npos && missing > 0;
         at = page.find('<', at + 1)) {
        const auto tag = tag_at(page, at);
        if (!tag) continue;
        if (!tag->closing) {
            const std::string_view whole = page.substr(tag->start, tag->end - tag->start);
            for (size_t k = 0; k < std::size(kContainers); ++k) {
                if (!first[k] && is_container(whole, kContainers[k])) {
                    first[k] = *tag;
                    --missing;
                }
            }
        }
        at = tag->end - 1;
    }
    for (const auto& open : first) {
        if (!open) continue;
        RenderedDescription description = read_container(inner_markup(page, *open), page_address);
        if (description.found) return description;
    }
    return {};
}

}  // namespace qinghe
