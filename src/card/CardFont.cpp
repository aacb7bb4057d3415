#include "card/CardFont.h"

#include "app/FontService.h"
#include "model/Cp932Qt.h"

namespace mimosa::card {

namespace {

QString installedTwin(const QString& face) {
    struct Twin {
        const char* designed;
        const char* japanese;
        const char* latin;
    };
    static const Twin twins[] = {
        {"ＭＳ 明朝", "IPA明朝", "IPAMincho"},
        {"ＭＳ Ｐ明朝", "IPAP明朝", "IPAPMincho"},
        {"MS Mincho", "IPA明朝", "IPAMincho"},
        {"ＭＳ ゴシック", "IPAゴシック", "IPAGothic"},
        {"ＭＳ Ｐゴシック", "IPAPゴシック", "IPAPGothic"},
        {"MS Gothic", "IPAゴシック", "IPAGothic"},
    };
    for (const Twin& t : twins) {
        if (face.compare(QString::fromUtf8(t.designed), Qt::CaseInsensitive) != 0)
            continue;
        for (const char* name : {t.japanese, t.latin}) {
            const QString resolved = app::ResolveFace(QString::fromUtf8(name));
            if (!resolved.isEmpty())
                return resolved;
        }
        return QString::fromUtf8(t.japanese);
    }
    return QString();
}

} // namespace

QString CardFace(std::string_view cp932Face) {
    return model::cp932::toQString(cp932Face);
}

QFont CardQFont(const PrintFont& f) {
    QString face = f.face;
    if (!app::FaceInstalled(face)) {
        const QString twin = installedTwin(face);
        if (!twin.isEmpty())
            face = twin;
    }
    return app::MakeFont(face, f.pointSize, f.bold, f.italic);
}

QString Printable(const QString& line) {
    QString out;
    out.reserve(line.size());
    for (QChar c : line)
        if (c.unicode() >= 0x20)
            out += c;
    return out;
}

QSizeF MeasureLines(const QFontMetricsF& m, const QString& text) {
    qreal width = 0;
    int lines = 0;
    qsizetype start = 0;
    for (;;) {
        const qsizetype at = text.indexOf(QStringLiteral("\r\n"), start);
        const QString line = text.mid(start, at < 0 ? -1 : at - start);
        width = std::max(width, m.horizontalAdvance(Printable(line)));
        ++lines;
        if (at < 0)
            break;
        start = at + 2;
    }
    return QSizeF(width, lines * m.height());
}

} // namespace mimosa::card
