#pragma once
// Cards checked against the printer they will go to: the device printing
// would get, asked only to measure (no job, no file), with the settings of
// the moment. One checker serves a whole batch.
#include "card/CardCheck.h"
#include "card/PrintDevice.h"

#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mimosa::card {

class CardChecker final : public CheckEnvironment {
public:
    CardChecker();
    ~CardChecker() override;

    std::vector<CardProblem> check(const PrintImage& card);

    double dpiX() const override;
    double dpiY() const override;
    double printableWidth() const override;
    double printableHeight() const override;
    Line measureLine(const TextFont& font, std::string_view line) override;
    bool pictureReadable(const std::string& utf8Path) override;
    bool faceAvailable(const std::string& face) override;

private:
    // Lines already measured, by font: headings, units and many values come
    // back on every card of a batch, and the bytes find them without a
    // conversion.
    struct BytesHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>()(s);
        }
    };
    struct FontLines {
        TextFont font;
        std::unordered_map<std::string, Line, BytesHash, std::equal_to<>> lines;
    };
    FontLines& linesOf(const TextFont& font);

    std::unique_ptr<PrintDevice> m_device;
    std::vector<FontLines> m_fonts;
    std::size_t m_measured = 0;
    std::optional<TextFont> m_font; // the device's font
    std::map<std::string, bool> m_pictures;
    std::map<std::string, bool> m_faces;
};

} // namespace mimosa::card
