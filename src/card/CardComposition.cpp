/*
 * Turns one property record into a card surface. A fresh PrintImage gets the record's values and
 * the fixed texts, elements and headings without a value are hidden or emptied, and the font
 * groups are applied at the end. Texts stay in CP932, which is why the literals are converted from
 * UTF-8 and the building name is sized by bytes.
 */
#include "card/CardComposition.h"

#include "card/BackgroundFile.h"
#include "model/Cp932.h"
#include "model/NumberFormat.h"

namespace mimosa::card {

namespace {

// Fixed texts of the card, converted once.
struct Texts {
    std::string kinds[3];
    std::string roomSuffix, kyoekihi, kanrihi, toho, busStop;
};

// Converted on the first call; later calls share the same constant object.
const Texts& texts() {
    static const Texts t = [] {
        using model::cp932::fromUtf8;
        Texts x;
        x.kinds[0] = fromUtf8("アパート");
        x.kinds[1] = fromUtf8("マンション");
        x.kinds[2] = fromUtf8("貸家");
        x.roomSuffix = fromUtf8("号室 ");
        x.kyoekihi = fromUtf8("共益費");
        x.kanrihi = fromUtf8("管理費");
        x.toho = fromUtf8("徒歩");
        x.busStop = fromUtf8("バス停 ");
        return x;
    }();
    return t;
}

} // namespace

// Longer names get a smaller font and a top nearer the design position. Ten double-byte characters
// are 20 bytes, giving 18 points and a top 30 twips above the design. An empty name and one of 27
// bytes or more both reach the last line.
NameStyle BuildingNameStyle(std::size_t n) {
    constexpr int design = PrintImage::DesignTopOfBuildingName;
    if (n >= 1 && n <= 16)
        return {24, design - 120};
    if (n >= 17 && n <= 18)
        return {21, design - 60};
    if (n >= 19 && n <= 22)
        return {18, design - 30};
    if (n >= 23 && n <= 26)
        return {15, design};
    return {13.5, design};
}

std::string MonthsText(float months) {
    return model::FormatFloat(months, true);
}

PrintImage ComposeSurface(const model::BukkenRecord& r, const model::Settings& settings,
                          const std::string& appPath) {
    const Texts& t = texts();
    PrintImage card;

    card.element("Label21").text = r.Code;

    // The range test also guards the index into kinds, which has three entries.
    if (r.Kind >= 0 && r.Kind <= 2) {
        const auto k = static_cast<std::size_t>(r.Kind);
        card.picture1().pictureFile = BackgroundPath(appPath, settings.BackgroundFiles[k]);
        card.element("Label17").text = t.kinds[k];
        card.element("Label18").text = card.element("Label17").text;
    }

    CardElement& name = card.element("Label2");
    name.text = r.BuildingName;
    const NameStyle style = BuildingNameStyle(r.BuildingName.size());
    name.fontSize = style.fontSize;
    name.top = style.top;

    // Room "101" becomes " 101号室 "; an empty one hides the element, so the suffix never stands
    // alone.
    if (r.RoomNo.empty())
        card.element("Label3").visible = false;
    else
        card.element("Label3").text = " " + r.RoomNo + t.roomSuffix;

    card.element("Label4").text = r.Layout + " ";

    // A rent of zero leaves the text empty, without even the trailing blank.
    card.element("Label5").text = r.Rent == 0 ? std::string() : model::GroupDigits(r.Rent) + " ";

    card.element("Label6").text = r.RailLine;
    // The heading is emptied along with its value so that it does not stand alone.
    if (r.RailLine.empty())
        card.heading(8).text.clear();
    card.element("Label7").text = r.Station;
    if (r.Station.empty())
        card.heading(9).text.clear();

    card.element("Label8").text = MonthsText(r.DepositMonths) + " ";
    card.element("Label9").text = MonthsText(r.KeyMoneyMonths) + " ";

    switch (r.FeeKind) {
    case 0:
        card.element("Label10").visible = false;
        card.heading(19).visible = false;
        card.heading(16).visible = false;
        break;
    case 1:
    case 2:
        card.element("Label10").text = model::GroupDigits(r.FeeAmount) + " ";
        card.heading(19).text = r.FeeKind == 1 ? t.kyoekihi : t.kanrihi;
        break;
    // Any other value keeps the texts and visibility the fresh surface came with.
    default:
        break;
    }

    switch (r.ParkingKind) {
    case 0:
        card.element("Label11").visible = false;
        card.heading(12).visible = false;
        card.heading(14).visible = false;
        break;
    case 1:
    // Both kinds show the fee alike; headings 12 and 14 keep their initial texts.
    case 2:
        card.element("Label11").text = model::GroupDigits(r.ParkingFee) + " ";
        break;
    default:
        break;
    }

    card.element("Label12").text = r.Address;
    card.element("Label13").text = r.Remarks;
    card.element("Label14").text = r.Facilities;

    card.element("Label15").text = r.BusStop.empty() ? t.toho : t.busStop + r.BusStop;

    card.element("Label16").text = std::to_string(r.WalkMinutes) + " ";
    if (r.WalkMinutes == 0)
        card.heading(10).text.clear();

    card.element("Label19").text = settings.CompanyName;

    ApplyCardFonts(card, settings);
    return card;
}

} // namespace mimosa::card
