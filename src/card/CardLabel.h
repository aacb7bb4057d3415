#pragma once
// One text element of the card on screen. An auto-size element takes the
// size of its text; a fixed one wraps at its width and clips at its height.
#include "card/CardElement.h"

#include <QFont>
#include <QStringList>
#include <QWidget>

namespace mimosa::card {

class CardLabel final : public QWidget {
    Q_OBJECT
public:
    CardLabel(const CardElement& element, QWidget* parent);

    // The element's text as shown: lines split at CR LF.
    QString text() const { return m_lines.join(u'\n'); }
    const QFont& textFont() const { return m_font; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CardElement m_element;
    QFont m_font;
    QStringList m_lines;
    int m_inset = 0; // room for the frame
};

} // namespace mimosa::card
