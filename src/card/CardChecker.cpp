/*
 * Answers the card check's questions from a measure-only print device, the picture loader and the
 * font service. check hands the checker itself to CheckCard as the environment, so the questions
 * come back to the methods below. Line sizes, picture results and face results are remembered from
 * card to card; a picture or face keeps its first answer as long as the checker lives.
 */
#include "card/CardChecker.h"

#include "card/CardFont.h"
#include "card/PrintDeviceFactory.h"
#include "imaging/Picture.h"
#include "model/AppState.h"
#include "model/Cp932Qt.h"
#include "ui/FontService.h"

namespace mimosa::card {

CardChecker::CardChecker() : m_device(CreatePrintDevice({.code = {}, .measureOnly = true})) {}

CardChecker::~CardChecker() = default;

std::vector<CardProblem> CardChecker::check(const PrintImage& card) {
    // No device to measure on: printing would have none either.
    if (!m_device)
        return {};
    return CheckCard(card, model::State().settings, *this);
}

// This and the other measuring methods use the device without a test; check returns before
// reaching them when there is none.
double CardChecker::dpiX() const {
    return m_device->dpiX();
}

double CardChecker::dpiY() const {
    return m_device->dpiY();
}

double CardChecker::printableWidth() const {
    return m_device->printableSize().width();
}

double CardChecker::printableHeight() const {
    return m_device->printableSize().height();
}

// The reference holds only until m_fonts next grows or is cleared.
CardChecker::FontLines& CardChecker::linesOf(const TextFont& font) {
    for (FontLines& f : m_fonts)
        if (f.font == font)
            return f;
    return m_fonts.emplace_back(FontLines{font, {}});
}

CheckEnvironment::Line CardChecker::measureLine(const TextFont& font, std::string_view line) {
    // A bound for the longest batch; most lines of one card are its own.
    if (m_measured > 50000) {
        // Must come before linesOf, whose reference would otherwise dangle. m_font stays, since
        // the device still has that font set.
        m_fonts.clear();
        m_measured = 0;
    }
    FontLines& known = linesOf(font);
    if (const auto it = known.lines.find(line); it != known.lines.end())
        return it->second;
    if (m_font != font) {
        m_device->setFont(ToPrintFont(font));
        m_font = font;
    }
    const QSizeF size = m_device->textSize(model::cp932::toQString(line));
    const Line measured{size.width(), size.height(), m_device->ascent()};
    known.lines.emplace(std::string(line), measured);
    ++m_measured;
    return measured;
}

bool CardChecker::pictureReadable(const std::string& path) {
    const auto known = m_pictures.find(path);
    if (known != m_pictures.end())
        return known->second;
    const bool readable = imaging::Picture::Load(path, ui::ResolveFace) != nullptr;
    m_pictures.emplace(path, readable);
    return readable;
}

bool CardChecker::faceAvailable(const std::string& face) {
    const auto known = m_faces.find(face);
    if (known != m_faces.end())
        return known->second;
    const bool drawable = ui::FaceDrawable(model::cp932::toQString(face));
    m_faces.emplace(face, drawable);
    return drawable;
}

} // namespace mimosa::card
