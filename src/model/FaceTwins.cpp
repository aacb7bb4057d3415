#include "model/FaceTwins.h"

namespace mimosa::model {

namespace {

struct Twin {
    std::string_view designed;
    std::string_view twin;
};

constexpr Twin Twins[] = {
    {DesignedGothic, GothicTwin}, {"MS Gothic", GothicTwin},        {DesignedMincho, MinchoTwin},
    {"MS Mincho", MinchoTwin},    {"ＭＳ Ｐゴシック", PGothicTwin}, {"MS PGothic", PGothicTwin},
    {"ＭＳ Ｐ明朝", PMinchoTwin}, {"MS PMincho", PMinchoTwin},
};

} // namespace

std::string_view MetricTwinOf(std::string_view face) {
    for (const Twin& t : Twins)
        if (t.designed == face)
            return t.twin;
    return {};
}

} // namespace mimosa::model
