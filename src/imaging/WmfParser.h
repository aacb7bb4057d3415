#pragma once
// Windows metafile bytes to validated records (plain C++; drawing is elsewhere).
#include "imaging/WmfRecords.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace mimosa::imaging::wmf {

inline constexpr std::uint32_t PlaceableKey = 0x9AC6CDD7;

// True when the bytes start like a metafile (placeable key or a standard
// header); says nothing about the records.
bool LooksLikeMetafile(std::span<const std::uint8_t> bytes);

// Nothing when the header is not a metafile header. Otherwise every record
// that fitted, in order, up to the EOF record, the end of the bytes or the
// first record whose size field cannot be right.
std::optional<File> Parse(std::span<const std::uint8_t> bytes);

// The logical rectangle the picture occupies: the placeable frame, else the
// window the file sets up before it draws, else the bounds of what it draws.
// Nothing for a file that gives no extent at all.
std::optional<Rect> Frame(const File& file);

// A CP932 or single-byte text decoded by a font's character set, one entry
// per character with the number of bytes it took.
struct TextChar {
    std::string utf8;
    unsigned bytes = 1;
};
std::vector<TextChar> DecodeText(std::string_view bytes, std::uint8_t charset);

// A face name as stored (CP932 on the systems these files come from).
std::string DecodeFace(std::string_view bytes);

} // namespace mimosa::imaging::wmf
