#pragma once
// Bridge between CP932 bytes and QString; built on the codec so that the
// codec stays the only place text changes encoding. UI code only.
#include "model/Cp932.h"

#include <QString>

namespace mimosa::model::cp932 {

inline QString toQString(std::string_view bytes) {
    return QString::fromStdString(toUtf8(bytes));
}

inline std::string fromQString(const QString& text, bool* replaced = nullptr) {
    return fromUtf8(text.toStdString(), replaced);
}

} // namespace mimosa::model::cp932
