#pragma once
// How a picture finds the installed font for a face name it stores. The
// imaging code knows no font service of its own: its callers pass one.
#include <QString>

#include <functional>

namespace mimosa::imaging {

// The installed family for a face name, or an empty text when none carries
// it. An empty lookup takes every face as named.
using FaceLookup = std::function<QString(const QString& face)>;

} // namespace mimosa::imaging
