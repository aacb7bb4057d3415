#include "model/FaceTwins.h"

#include <array>

namespace mimosa::model {

namespace {

// Folds A to Z only, so the bytes of a multi-byte UTF-8 character must match exactly and the
// locale plays no part.
bool equalsAsciiNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

struct Twin {
    std::string_view designed;
    std::string_view twin;
};

// Each designed face stands here under its Japanese and its Latin name, both leading to the same
// twin; a new spelling needs a row of its own, as the lookup compares exactly.
constexpr Twin Twins[] = {
    {DesignedGothic, GothicTwin}, {"MS Gothic", GothicTwin},        {DesignedMincho, MinchoTwin},
    {"MS Mincho", MinchoTwin},    {"ＭＳ Ｐゴシック", PGothicTwin}, {"MS PGothic", PGothicTwin},
    {"ＭＳ Ｐ明朝", PMinchoTwin}, {"MS PMincho", PMinchoTwin},
};

// Each list: the metric twins (Liberation and the Chrome OS faces are drawn
// to the same widths; the URW faces to those of Helvetica, Times and Courier,
// which Arial, Times New Roman and Courier New share), then the DejaVu face of
// the style, then an IPA face.
constexpr std::array<std::string_view, 5> SansFaces = {"Liberation Sans", "Arimo", "Nimbus Sans",
                                                       "DejaVu Sans", PGothicTwin};
constexpr std::array<std::string_view, 5> SerifFaces = {"Liberation Serif", "Tinos", "Nimbus Roman",
                                                        "DejaVu Serif", PMinchoTwin};
constexpr std::array<std::string_view, 5> MonoFaces = {
    "Liberation Mono", "Cousine", "Nimbus Mono PS", "DejaVu Sans Mono", GothicTwin};
// Faces with twins of their own, before the fallbacks of their style.
constexpr std::array<std::string_view, 7> NarrowFaces = {"Liberation Sans Narrow",
                                                         "Nimbus Sans Narrow",
                                                         "Liberation Sans",
                                                         "Arimo",
                                                         "Nimbus Sans",
                                                         "DejaVu Sans",
                                                         PGothicTwin};
// Carlito has the widths of Calibri, and Caladea below those of Cambria, so they come before the
// faces that only share the style.
constexpr std::array<std::string_view, 3> CalibriFaces = {"Carlito", "DejaVu Sans", PGothicTwin};
constexpr std::array<std::string_view, 3> CambriaFaces = {"Caladea", "DejaVu Serif", PMinchoTwin};
constexpr std::array<std::string_view, 3> CenturyFaces = {"C059", "DejaVu Serif", PMinchoTwin};
constexpr std::array<std::string_view, 3> PalatinoFaces = {"P052", "DejaVu Serif", PMinchoTwin};
constexpr std::array<std::string_view, 3> BookmanFaces = {"URW Bookman", "DejaVu Serif",
                                                          PMinchoTwin};
// Faces drawn like Verdana and Tahoma: DejaVu grew from Bitstream Vera.
constexpr std::array<std::string_view, 3> VeraFaces = {"DejaVu Sans", "Nimbus Sans", PGothicTwin};

// faces is a view: the array it names must outlive the table, as the constexpr arrays above do.
struct LatinFace {
    std::string_view name;
    std::span<const std::string_view> faces;
};

constexpr LatinFace LatinFaces[] = {
    {"Arial", SansFaces},
    {"Helvetica", SansFaces},
    {"Arial Unicode MS", SansFaces},
    {"MS Sans Serif", SansFaces},
    {"Microsoft Sans Serif", SansFaces},
    {"Segoe UI", SansFaces},
    {"Trebuchet MS", SansFaces},
    {"Lucida Sans Unicode", SansFaces},
    {"Gill Sans MT", SansFaces},
    {"Arial Narrow", NarrowFaces},
    {"Calibri", CalibriFaces},
    {"Verdana", VeraFaces},
    {"Tahoma", VeraFaces},
    {"Times New Roman", SerifFaces},
    {"Times", SerifFaces},
    {"MS Serif", SerifFaces},
    {"Georgia", SerifFaces},
    {"Garamond", SerifFaces},
    {"Cambria", CambriaFaces},
    {"Century", CenturyFaces},
    {"Century Schoolbook", CenturyFaces},
    {"Palatino Linotype", PalatinoFaces},
    {"Book Antiqua", PalatinoFaces},
    {"Bookman Old Style", BookmanFaces},
    {"Courier New", MonoFaces},
    {"Courier", MonoFaces},
    {"Consolas", MonoFaces},
    {"Lucida Console", MonoFaces},
};

} // namespace

std::string_view MetricTwinOf(std::string_view face) {
    for (const Twin& t : Twins)
        if (t.designed == face)
            return t.twin;
    return {};
}

// The first row that matches wins: "ARIAL" finds the row "Arial" and gives SansFaces, while "Arial
// Bold" matches nothing and gives an empty span, since the whole name must agree.
std::span<const std::string_view> LatinSubstitutes(std::string_view face) {
    for (const LatinFace& f : LatinFaces)
        if (equalsAsciiNoCase(f.name, face))
            return f.faces;
    return {};
}

std::span<const std::string_view> LatinFallbacks(LatinStyle style) {
    switch (style) {
    case LatinStyle::Serif:
        return SerifFaces;
    case LatinStyle::Mono:
        return MonoFaces;
    // Leaves the switch for the return below, which also catches a value outside the enumerators,
    // so that every path gives a list.
    case LatinStyle::Sans:
        break;
    }
    return SansFaces;
}

} // namespace mimosa::model
