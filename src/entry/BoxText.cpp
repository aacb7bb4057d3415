#include "entry/BoxText.h"

#include "model/Cp932Qt.h"

#include <algorithm>

namespace mimosa::entry {

namespace cp932 = mimosa::model::cp932;

QString ToBoxText(std::string_view bytes, BoxKind kind) {
    QString text = cp932::toQString(bytes);
    if (kind != BoxKind::MultiLine)
        return text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar(u'\r'), QChar(LoneCrMarker));
    return text;
}

std::string FromBoxText(const QString& text, BoxKind kind) {
    if (kind != BoxKind::MultiLine)
        return cp932::fromQString(text);
    QString t = text;
    t.replace(QChar(u'\n'), QStringLiteral("\r\n"));
    t.replace(QChar(LoneCrMarker), QChar(u'\r'));
    return cp932::fromQString(t);
}

int ByteLength(const QString& text, BoxKind kind) {
    return static_cast<int>(FromBoxText(text, kind).size());
}

namespace {

bool isControl(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// The full-width forms of ASCII (and the ideographic space) as ASCII.
char16_t halfWidth(char16_t c) {
    if (c >= 0xFF01 && c <= 0xFF5E)
        return static_cast<char16_t>(c - 0xFEE0);
    if (c == 0x3000)
        return u' ';
    return c;
}

// The CP932 byte of a character that has a single-byte form (ASCII and the
// half-width katakana U+FF61 to U+FF9F); 0 for any other.
unsigned char singleByte(char16_t c) {
    if (c < 0x80)
        return static_cast<unsigned char>(c);
    if (c >= 0xFF61 && c <= 0xFF9F)
        return static_cast<unsigned char>(c - 0xFF61 + 0xA1);
    return 0;
}

} // namespace

QString AdmitText(const QString& text, BoxKind kind, int budget, int freeCommas) {
    // A box already over its limit (a longer value the program showed) takes
    // nothing more, not even a comma.
    freeCommas = std::max(freeCommas, 0);
    if (budget < 0 || (budget == 0 && freeCommas == 0) || text.isEmpty())
        return QString();
    QString in = text;
    if (kind == BoxKind::MultiLine) {
        in.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        in.replace(QChar(u'\r'), QChar(u'\n'));
    }
    // Every character but a free comma takes at least one byte, so no more
    // than that many characters can fit; cutting first keeps a huge paste
    // cheap.
    const qsizetype most = qsizetype(budget) + freeCommas;
    QString kept;
    kept.reserve(std::min<qsizetype>(in.size(), most + 1));
    for (qsizetype i = 0; i < in.size() && kept.size() < most; ++i) {
        const char16_t c = kind == BoxKind::Number ? halfWidth(in[i].unicode()) : in[i].unicode();
        if (kind == BoxKind::Code) {
            if (IsCodeByte(singleByte(c)))
                kept += QChar(c);
            continue;
        }
        if (c == u'\n') {
            if (kind == BoxKind::MultiLine)
                kept += QChar(c);
            continue;
        }
        if (isControl(c) || c == LoneCrMarker)
            continue;
        if (c == u'"') {
            kept += QChar(u'\u201D');
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < in.size() && in[i + 1].isLowSurrogate()) {
            kept += QChar(c);
            kept += in[++i];
            continue;
        }
        kept += QChar(c);
    }
    // Unmappable characters become ？ in the conversion itself.
    const std::string bytes = FromBoxText(kept, kind);
    std::size_t end = 0;
    long long used = 0;
    while (end < bytes.size()) {
        if (bytes[end] == ',' && freeCommas > 0) {
            --freeCommas;
            ++end;
            continue;
        }
        std::size_t len = (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n')
                              ? 2
                              : cp932::charLength(bytes, end);
        if (used + static_cast<long long>(len) > budget)
            break;
        end += len;
        used += static_cast<long long>(len);
    }
    return ToBoxText(std::string_view(bytes).substr(0, end), kind);
}

} // namespace mimosa::entry
