#include "card/CardChecker.h"

#include "card/CardFont.h"
#include "card/PrintDeviceFactory.h"
#include "imaging/Picture.h"
#include "model/AppState.h"
#include "model/Cp932Qt.h"
#include "ui/FontService.h"

namespace mimosa::card {

CardChecker::CardChecker() : m_device(CreatePrintDevice({std::string(), true})) {}

CardChecker::~CardChecker() = default;

std::vector<CardProblem> CardChecker::check(const PrintImage& card) {
    // No device to measure on: printing would have none either.
    if (!m_device)
        return {};
    return CheckCard(card, model::State().settings, *this);
}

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

CheckEnvironment::Line CardChecker::measureLine(const TextFont& font, std::string_view line) {
    std::string key = font.face;
    key += '\0';
    key += std::to_string(font.pointSize);
    key += font.bold ? 'b' : '-';
    key += font.italic ? 'i' : '-';
    key += line;
    if (const auto known = m_lines.find(key); known != m_lines.end())
        return known->second;
    if (m_font != font) {
        m_device->setFont(ToPrintFont(font));
        m_font = font;
    }
    const QSizeF size = m_device->textSize(model::cp932::toQString(line));
    const Line measured{size.width(), size.height(), m_device->ascent()};
    // A bound for the longest batch; lines of one card seldom repeat on another.
    if (m_lines.size() > 50000)
        m_lines.clear();
    m_lines.emplace(std::move(key), measured);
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
    return ui::FaceDrawable(model::cp932::toQString(face));
}

} // namespace mimosa::card
