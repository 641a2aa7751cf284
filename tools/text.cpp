#include "text.h"

#include <fmt/format.h>

#include <algorithm>

namespace tsukihi_cli {
namespace {

// The length of the UTF-8 sequence at the front of `text`, or 0 when it is not well formed.
std::size_t sequence_length(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char c = byte(0);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) low = 0xA0;   // overlong
        if (c == 0xED) high = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) low = 0x90;   // overlong
        if (c == 0xF4) high = 0x8F;  // past U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < n || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < n; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return n;
}

bool is_c1(std::string_view sequence) {
    // U+0080 to U+009F: C2 80 to C2 9F.
    return sequence.size() == 2 && static_cast<unsigned char>(sequence[0]) == 0xC2 &&
           static_cast<unsigned char>(sequence[1]) <= 0x9F;
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t n = sequence_length(text);
        if (n == 0) return false;
        text.remove_prefix(n);
    }
    return true;
}

bool has_control(std::string_view text) {
    while (!text.empty()) {
        const unsigned char c = static_cast<unsigned char>(text[0]);
        if (c < 0x20 || c == 0x7F) return true;
        const std::size_t n = std::max<std::size_t>(sequence_length(text), 1);
        if (is_c1(text.substr(0, n))) return true;
        text.remove_prefix(n);
    }
    return false;
}

std::string shown(std::string_view text, std::size_t limit) {
    std::string out;
    while (!text.empty()) {
        if (out.size() >= limit) {
            out += "…";
            break;
        }
        const unsigned char c = static_cast<unsigned char>(text[0]);
        std::size_t n = sequence_length(text);
        if (n == 0 || c < 0x20 || c == 0x7F || is_c1(text.substr(0, n))) {
            // Each byte of a control character or of a broken sequence, one at a time.
            if (n == 0) n = 1;
            for (std::size_t i = 0; i < n; ++i) {
                out += fmt::format("\\x{:02X}", static_cast<unsigned char>(text[i]));
            }
        } else if (c == '\\') {
            out += "\\\\";
        } else {
            out.append(text.substr(0, n));
        }
        text.remove_prefix(n);
    }
    return out;
}

std::string xml_escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace tsukihi_cli
