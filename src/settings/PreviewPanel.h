#pragma once
// The raised preview panel: a centred caption in a chosen font and colour.
#include <QColor>
#include <QFrame>
#include <QString>

namespace mimosa::settings {

class PreviewPanel : public QFrame {
    Q_OBJECT
public:
    explicit PreviewPanel(QWidget* parent = nullptr);

    // Line breaks are CR LF.
    void setCaption(const QString& caption);
    QString caption() const { return m_caption; }

    void setCaptionColor(const QColor& color);
    QColor captionColor() const { return m_captionColor; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
    QColor m_captionColor = Qt::black;
};

} // namespace mimosa::settings
