#pragma once
// Cards checked against the printer they will go to: the device printing
// would get, asked only to measure (no job, no file), with the settings of
// the moment. One checker serves a whole batch.
#include "card/CardCheck.h"
#include "card/PrintDevice.h"

#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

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
    std::unique_ptr<PrintDevice> m_device;
    std::optional<TextFont> m_font; // the device's font
    // Lines already measured, by font and text: headings, units and the
    // company name come back on every card of a batch.
    std::unordered_map<std::string, Line> m_lines;
    std::map<std::string, bool> m_pictures;
};

} // namespace mimosa::card
