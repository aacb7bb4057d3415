// The metafile reader: headers, the stored order of parameters, and records
// that do not fit what is left of the file.
#include "imaging/WmfParser.h"

#include "WmfBuilder.h"
#include "model/Cp932.h"

#include <gtest/gtest.h>

#include <span>

namespace mimosa::test {

using namespace mimosa::imaging;

namespace {

// The span borrows the bytes of s without copying them. Callers often pass a temporary string that
// is gone after the statement, so whatever they read from the result later has to be owned by the
// File.
std::optional<wmf::File> ParseBytes(const std::string& s) {
    return wmf::Parse(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()));
}

// Picks the records of one variant type and copies them in file order. An absent type gives an
// empty vector, so tests check size() before they index into it.
template <class T> std::vector<T> All(const wmf::File& f) {
    std::vector<T> out;
    for (const auto& r : f.records)
        if (const T* t = std::get_if<T>(&r))
            out.push_back(*t);
    return out;
}

// Literals in this source are UTF-8, while a record with character set 128 holds code page 932
// bytes. Test text for that set goes through here before it reaches the builder.
std::string Sjis(const char* utf8) {
    return mimosa::model::cp932::fromUtf8(utf8);
}

} // namespace

TEST(WmfParser, PlaceableHeaderGivesFrameAndUnits) {
    // The third argument is the object count that comes back from the standard header; the frame
    // comes from the placeable header in front of it.
    auto f = ParseBytes(WmfBuilder::Placeable(8415, 5895, 5).rectangle(1, 2, 3, 4).bytes());
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->header.placeable);
    EXPECT_TRUE(f->header.checksumOk);
    EXPECT_EQ(f->header.frame.right, 8415);
    EXPECT_EQ(f->header.frame.bottom, 5895);
    EXPECT_EQ(f->header.unitsPerInch, 1440);
    EXPECT_EQ(f->header.objectCount, 5);
    EXPECT_TRUE(f->ended);
    EXPECT_FALSE(f->damaged);
}

TEST(WmfParser, WrongPlaceableChecksumIsAccepted) {
    auto f = ParseBytes(WmfBuilder::Placeable(100, 50).badChecksum().rectangle(0, 0, 9, 9).bytes());
    ASSERT_TRUE(f);
    // A wrong checksum is reported through this flag alone: parsing goes on and the rectangle is
    // still read.
    EXPECT_FALSE(f->header.checksumOk);
    EXPECT_EQ(All<wmf::Rectangle>(*f).size(), 1u);
}

TEST(WmfParser, StandardFileTakesItsFrameFromTheWindow) {
    auto f = ParseBytes(WmfBuilder::Standard(640, 480).rectangle(10, 10, 20, 20).bytes());
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->header.placeable);
    // There is no placeable header to give a frame, so Frame has to work it out from the window
    // records. A width and height of 640 and 480 from origin 0 give right 640 and bottom 480.
    auto frame = wmf::Frame(*f);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->left, 0);
    EXPECT_EQ(frame->right, 640);
    EXPECT_EQ(frame->bottom, 480);
}

TEST(WmfParser, FileWithoutWindowTakesTheBoundsOfItsDrawing) {
    WmfBuilder b;
    // Each shape sets two edges, so bounds taken from one shape alone would fail: left 5 and
    // bottom 90 come from the polygon, top 20 and right 110 from the rectangle.
    b.rectangle(10, 20, 110, 70).polygon({{5, 30}, {40, 90}, {60, 30}});
    auto f = ParseBytes(b.bytes());
    ASSERT_TRUE(f);
    auto frame = wmf::Frame(*f);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->left, 5);
    EXPECT_EQ(frame->top, 20);
    EXPECT_EQ(frame->right, 110);
    EXPECT_EQ(frame->bottom, 90);
}

TEST(WmfParser, NotAMetafile) {
    // The last two cases are long enough to hold a header and must fail on their contents. The 18
    // bytes are exactly one standard header, but its size field says 5 words where 9 are needed;
    // the 40 bytes would fit both headers but hold no valid key or type.
    const std::string cases[] = {
        "",
        "BM\x36\0\0\0",
        std::string("\xD7\xCD\xC6\x9A", 4),                                 // key only
        std::string("\x01\x00\x05\x00\x00\x03", 6) + std::string(12, '\0'), // header size 5
        std::string(40, '\xFF'),
    };
    for (const std::string& c : cases)
        EXPECT_FALSE(ParseBytes(c)) << c.size();
}

TEST(WmfParser, ParametersAreStoredInReverse) {
    WmfBuilder b = WmfBuilder::Placeable(100, 100);
    // words() stores values in the order listed, so 30 comes first in the file and must be read as
    // y, and 40 as x.
    b.words(0x020E, {30, 40});                     // SETVIEWPORTEXT y, x
    b.rectangle(1, 2, 3, 4);                       // bottom, right, top, left
    b.words(0x061C, {7, 8, 40, 30, 20, 10});       // ROUNDRECT h, w, b, r, t, l
    // The rectangle part is bottom 50, right 60, top 70, left 80, which puts left beyond right.
    // The checks for left 80 and top 70 show that the parser keeps the edges as stored and does
    // not sort them.
    b.words(0x0817, {1, 2, 3, 4, 50, 60, 70, 80}); // ARC end y, x, start y, x, rect
    b.words(0x0214, {11, 12});                     // MOVETO y, x
    auto f = ParseBytes(b.bytes());
    ASSERT_TRUE(f);
    auto vp = All<wmf::SetViewportExt>(*f);
    ASSERT_EQ(vp.size(), 1u);
    EXPECT_EQ(vp[0].p.x, 40);
    EXPECT_EQ(vp[0].p.y, 30);
    auto r = All<wmf::Rectangle>(*f);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].r.left, 1);
    EXPECT_EQ(r[0].r.top, 2);
    EXPECT_EQ(r[0].r.right, 3);
    EXPECT_EQ(r[0].r.bottom, 4);
    auto rr = All<wmf::RoundRect>(*f);
    ASSERT_EQ(rr.size(), 1u);
    EXPECT_EQ(rr[0].r.left, 10);
    EXPECT_EQ(rr[0].r.bottom, 40);
    EXPECT_EQ(rr[0].width, 8);
    EXPECT_EQ(rr[0].height, 7);
    auto a = All<wmf::Arc>(*f);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].end.y, 1);
    EXPECT_EQ(a[0].end.x, 2);
    EXPECT_EQ(a[0].start.y, 3);
    EXPECT_EQ(a[0].start.x, 4);
    EXPECT_EQ(a[0].r.left, 80);
    EXPECT_EQ(a[0].r.top, 70);
    auto m = All<wmf::MoveTo>(*f);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].p.x, 12);
    EXPECT_EQ(m[0].p.y, 11);
}

// A record whose size runs past the end stops the file there; records before
// it stay, nothing after it is read.
TEST(WmfParser, SizeBeyondTheEndStopsReading) {
    WmfBuilder b = WmfBuilder::Placeable(100, 100);
    b.rectangle(0, 0, 10, 10);
    std::string rec;
    // Sizes count 16-bit words and include the size field itself, so this record claims 400 bytes
    // while only 8 are written.
    WmfBuilder::put32(rec, 200); // 200 words, far more than follow
    WmfBuilder::put16(rec, 0x041B);
    WmfBuilder::put16(rec, 5);
    b.rawBytes(rec);
    auto f = ParseBytes(b.bytes(false));
    ASSERT_TRUE(f);
    // With a size that cannot be right there is no known start for a next record, so the whole
    // file is marked damaged. A record with bad contents but a good size only raises the dropped
    // count.
    EXPECT_TRUE(f->damaged);
    EXPECT_FALSE(f->ended);
    EXPECT_EQ(All<wmf::Rectangle>(*f).size(), 1u);
}

TEST(WmfParser, SizeUnderThreeWordsStopsReading) {
    WmfBuilder b = WmfBuilder::Placeable(100, 100);
    std::string rec;
    // The size field takes two words and the function number one, so three is the least a record
    // can have. Stepping on by two words would land on this record's own function number and read
    // it as the next size.
    WmfBuilder::put32(rec, 2);
    WmfBuilder::put16(rec, 0x041B);
    // The rectangle is well formed and lies directly behind the bad record. It must still not be
    // found, because the parser does not search for a place to resume.
    b.rawBytes(rec).rectangle(0, 0, 10, 10);
    auto f = ParseBytes(b.bytes());
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->damaged);
    EXPECT_TRUE(All<wmf::Rectangle>(*f).empty());
}

// Counts inside a record are checked against the record: a record that
// claims more than it holds is dropped, the next one is read.
TEST(WmfParser, CountsPastTheRecordAreDropped) {
    // The words are the parameters in stored order, without the size and function number, which
    // the builder adds.
    struct Case {
        const char* name;
        std::uint16_t function;
        std::vector<int> words;
    };
    // Each entry falls short in its own way. Polygon claims 50 points where four words hold two.
    // The second polypolygon has both its counts, but 3 + 3 points need 12 words and 6 follow. The
    // exttextout with option 4 needs four words of rectangle and has two. The stretchdib has its
    // 11 parameter words, then only the first 4 bytes of a 40-byte bitmap header.
    const Case cases[] = {
        {"polygon", 0x0324, {50, 1, 2, 3, 4}},
        {"polyline", 0x0325, {3, 1, 2, 3, 4}},
        {"polypolygon counts", 0x0538, {9, 3}},
        {"polypolygon points", 0x0538, {2, 3, 3, 1, 1, 2, 2, 3, 3}},
        {"textout", 0x0521, {40, 0x4141}},
        {"exttextout", 0x0A32, {0, 0, 30, 0, 0x4141}},
        {"exttextout rect", 0x0A32, {0, 0, 2, 4, 0, 0}},
        {"rectangle", 0x041B, {1, 2, 3}},
        {"stretchdib", 0x0F43, {0x20, 0xCC, 0, 1, 1, 0, 0, 1, 1, 0, 0, 40, 0}},
    };
    for (const Case& c : cases) {
        WmfBuilder b = WmfBuilder::Placeable(100, 100);
        b.rectangle(0, 0, 5, 5);
        std::string rec;
        for (int w : c.words)
            WmfBuilder::put16(rec, std::uint16_t(w));
        // The payload goes in as raw bytes, and the record's size is computed from what is really
        // there. The size is therefore correct and only the count inside it is wrong.
        b.words(c.function, {}, rec);
        b.rectangle(6, 6, 9, 9);
        auto f = ParseBytes(b.bytes());
        ASSERT_TRUE(f) << c.name;
        // Reading can step over the bad record by its size, so the file is not damaged and the
        // rectangle behind it is found.
        EXPECT_EQ(f->dropped, 1u) << c.name;
        EXPECT_FALSE(f->damaged) << c.name;
        auto rects = All<wmf::Rectangle>(*f);
        ASSERT_EQ(rects.size(), 2u) << c.name;
        EXPECT_EQ(rects[1].r.left, 6) << c.name;
        EXPECT_EQ(f->records.size(), 4u) << c.name; // window org, ext, two rectangles
    }
}

// A creation record that cannot be used still takes its object slot, so the
// slots of the objects after it stay where the writer put them.
TEST(WmfParser, BrokenCreationRecordKeepsItsSlot) {
    WmfBuilder b = WmfBuilder::Placeable(100, 100);
    b.words(0x02FA, {0}); // CREATEPENINDIRECT cut short
    b.solidBrush(255, 0, 0);
    auto f = ParseBytes(b.bytes());
    ASSERT_TRUE(f);
    // Indexes 0 and 1 are the window origin and extent, so 2 is the cut pen and 3 the brush.
    // Without the placeholder the brush would move from slot 1 to slot 0, and later select records
    // would pick the wrong object.
    ASSERT_EQ(f->records.size(), 4u);
    EXPECT_TRUE(std::holds_alternative<wmf::CreateOtherObject>(f->records[2]));
    EXPECT_TRUE(std::holds_alternative<wmf::CreateBrush>(f->records[3]));
}

TEST(WmfParser, EveryCutOfAFileReadsOnlyWhatFits) {
    WmfBuilder b = WmfBuilder::Placeable(200, 100);
    // Slots follow the order of creation: pen 0, brush 1, and the font below 2, which is what the
    // select calls name.
    b.pen(0, 2, 1, 2, 3).solidBrush(4, 5, 6).select(0).select(1);
    b.font(-20, 128, "IPAGothic").select(2).textOut(5, 6, Sjis("日本語"));
    b.polygon({{0, 0}, {10, 0}, {10, 10}}).rectangle(1, 1, 50, 50);
    b.stretchDib(0, 0, 10, 10, 1, 1, WmfBuilder::Dib(1, 1, 24, {}, std::string("\1\2\3\0", 4)));
    const std::string whole = b.bytes();
    auto full = ParseBytes(whole);
    ASSERT_TRUE(full);
    // The cuts are compared with this result, so it has to be a complete read before they prove
    // anything.
    ASSERT_TRUE(full->ended);
    // The placeable header is 22 bytes and the standard one 18. The first cut therefore leaves
    // both headers and no records, which is still a valid file; the last cut lacks one byte of the
    // end record, so no cut may report ended.
    const std::size_t headerBytes = 22 + 18;
    for (std::size_t n = headerBytes; n < whole.size(); ++n) {
        auto part = ParseBytes(whole.substr(0, n));
        ASSERT_TRUE(part) << n;
        EXPECT_FALSE(part->ended) << n;
        // This must stop the test when it fails, since the loop below uses the same index into
        // both lists.
        ASSERT_LE(part->records.size(), full->records.size()) << n;
        // Only whole records, and the same ones.
        for (std::size_t i = 0; i < part->records.size(); ++i)
            EXPECT_EQ(part->records[i].index(), full->records[i].index()) << n << " " << i;
    }
}

TEST(WmfParser, RecordsAfterEofAreIgnored) {
    WmfBuilder b = WmfBuilder::Placeable(100, 100);
    std::string eof;
    // The end record is three words, size and function 0, with no parameters.
    WmfBuilder::put32(eof, 3);
    WmfBuilder::put16(eof, 0);
    b.rawBytes(eof).rectangle(0, 0, 10, 10);
    auto f = ParseBytes(b.bytes());
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->ended);
    EXPECT_TRUE(All<wmf::Rectangle>(*f).empty());
}

TEST(WmfParser, ExtTextOutWithRectAndAdvances) {
    WmfBuilder b = WmfBuilder::Placeable(100, 100);
    std::string raw;
    for (int w : {1, 2, 3, 4}) // rect left, top, right, bottom
        WmfBuilder::put16(raw, std::uint16_t(w));
    raw += "abc";
    // Text is padded to a whole word, so three characters take four bytes. Without this byte the
    // advances would start at an odd offset and be read wrongly; the padding must not show up in
    // the text.
    raw += '\0';
    for (int w : {10, 11, 12})
        WmfBuilder::put16(raw, std::uint16_t(w));
    // The four words are y, x, character count and options; option 4 announces the rectangle that
    // opens the raw part. Unlike the parameters, that rectangle is stored left to bottom, so right
    // is its third word, 3.
    b.words(0x0A32, {20, 30, 3, 0x0004}, raw);
    auto f = ParseBytes(b.bytes());
    ASSERT_TRUE(f);
    auto t = All<wmf::TextOut>(*f);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].p.x, 30);
    EXPECT_EQ(t[0].p.y, 20);
    EXPECT_TRUE(t[0].hasRect);
    EXPECT_EQ(t[0].rect.right, 3);
    EXPECT_EQ(t[0].text, "abc");
    EXPECT_EQ(t[0].dx, (std::vector<std::int16_t>{10, 11, 12}));
}

TEST(WmfParser, FontHeightAndFace) {
    auto f = ParseBytes(WmfBuilder::Placeable(100, 100)
                            .font(-240, 128, Sjis("ＭＳ 明朝"), 700)
                            .font(300, 0, "Arial")
                            .bytes());
    ASSERT_TRUE(f);
    auto fonts = All<wmf::CreateFont>(*f);
    ASSERT_EQ(fonts.size(), 2u);
    // The sign has to survive: Windows takes a negative height as the character height and a
    // positive one as the cell height.
    EXPECT_EQ(fonts[0].height, -240);
    EXPECT_EQ(fonts[0].weight, 700);
    EXPECT_EQ(fonts[0].charset, 128);
    // The record keeps the face as the file's own bytes, and DecodeFace turns them into UTF-8
    // without being told the character set.
    EXPECT_EQ(wmf::DecodeFace(fonts[0].face), "ＭＳ 明朝");
    EXPECT_EQ(fonts[1].height, 300);
    EXPECT_EQ(fonts[1].face, "Arial");
}

TEST(WmfParser, TextDecodedByCharacterSet) {
    // The lengths are the source bytes behind each character: in the first case 2 + 2 + 1 + 1
    // covers all six bytes, as half-width kana take one byte.
    struct Case {
        std::string bytes;
        std::uint8_t charset;
        std::vector<std::string> chars;
        std::vector<unsigned> lengths;
    };
    // Some characters tell near-identical encodings apart: ① is in code page 932 but not in plain
    // Shift JIS, and byte 0x80 is the euro sign in Windows-1252 but a control code in Latin-1.
    const Case cases[] = {
        {Sjis("日本ｱA"), 128, {"日", "本", "ｱ", "A"}, {2, 2, 1, 1}},
        {Sjis("～①"), 128, {"～", "①"}, {2, 2}},
        {std::string("\x80\xE9", 2), 0, {"€", "é"}, {1, 1}},
        {std::string("\xC8\xD5", 2), 134, {"日"}, {2}}, // GB2312
        {std::string("\xC4", 1), 204, {"Д"}, {1}},      // Cyrillic
    };
    for (const Case& c : cases) {
        auto chars = wmf::DecodeText(c.bytes, c.charset);
        ASSERT_EQ(chars.size(), c.chars.size()) << int(c.charset);
        for (std::size_t i = 0; i < chars.size(); ++i) {
            EXPECT_EQ(chars[i].utf8, c.chars[i]) << int(c.charset) << " " << i;
            EXPECT_EQ(chars[i].bytes, c.lengths[i]) << int(c.charset) << " " << i;
        }
    }
}

namespace {
struct DibCase {
    const char* name;
    int bpp;
    int height; // negative: top-down
    std::vector<std::uint32_t> table;
    std::string rows; // in file order
};

// A 2 x 2 bitmap: top row red, green; bottom row blue, white.
std::vector<DibCase> DibCases() {
    // Colours are written 0xRRGGBB. Indexes 0 and 1 make the top row, 2 and 3 the bottom one, so a
    // bottom-up file starts with 2 and 3.
    const std::vector<std::uint32_t> pal = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    // A bitmap stores blue, green, red, hence the low byte first: red 0xFF0000 becomes 00 00 FF.
    // Two pixels take 6 bytes, and 2 more bring the row to a multiple of four.
    auto row24 = [](std::uint32_t a, std::uint32_t b) {
        std::string s;
        for (std::uint32_t c : {a, b}) {
            s += char(c & 0xFF);
            s += char((c >> 8) & 0xFF);
            s += char((c >> 16) & 0xFF);
        }
        return s + std::string(2, '\0');
    };
    // Eight bytes need no padding. The fourth byte of each pixel is zero, yet the pixels are
    // expected opaque, so the parser must not take it as alpha.
    auto row32 = [](std::uint32_t a, std::uint32_t b) {
        std::string s;
        for (std::uint32_t c : {a, b}) {
            s += char(c & 0xFF);
            s += char((c >> 8) & 0xFF);
            s += char((c >> 16) & 0xFF);
            s += '\0';
        }
        return s;
    };
    // Fills a row to four bytes. The row may not be longer than that, because the unsigned
    // subtraction would wrap to a huge count.
    auto pad = [](std::string s) { return s + std::string(4 - s.size(), '\0'); };
    // In the 4-bit case the high half of a byte is the left pixel: 0x23 gives indexes 2 and 3.
    // Rows that begin with a zero byte are built with an explicit length, since a plain literal
    // would end there.
    return {
        {"8 bottom-up", 8, 2, pal, pad("\x02\x03") + pad(std::string("\x00\x01", 2))},
        {"8 top-down", 8, -2, pal, pad(std::string("\x00\x01", 2)) + pad("\x02\x03")},
        {"4 bottom-up", 4, 2, pal, pad("\x23") + pad("\x01")},
        {"24 bottom-up", 24, 2, {}, row24(0x0000FF, 0xFFFFFF) + row24(0xFF0000, 0x00FF00)},
        {"24 top-down", 24, -2, {}, row24(0xFF0000, 0x00FF00) + row24(0x0000FF, 0xFFFFFF)},
        {"32 bottom-up", 32, 2, {}, row32(0x0000FF, 0xFFFFFF) + row32(0xFF0000, 0x00FF00)},
    };
}
} // namespace

TEST(WmfParser, DibRowsAndDepths) {
    for (const DibCase& c : DibCases()) {
        std::string dib = WmfBuilder::Dib(2, c.height, c.bpp, c.table, c.rows);
        auto f =
            ParseBytes(WmfBuilder::Placeable(10, 10).stretchDib(0, 0, 10, 10, 2, 2, dib).bytes());
        ASSERT_TRUE(f) << c.name;
        auto blits = All<wmf::Blit>(*f);
        ASSERT_EQ(blits.size(), 1u) << c.name;
        const wmf::Dib& d = blits[0].dib;
        // The sign of the height is kept as a flag, but pixels come out top row first either way,
        // so all cases share the four values below.
        EXPECT_EQ(d.bottomUp, c.height > 0) << c.name;
        ASSERT_EQ(d.pixels.size(), 4u) << c.name;
        EXPECT_EQ(d.pixels[0], 0xFFFF0000u) << c.name;
        EXPECT_EQ(d.pixels[1], 0xFF00FF00u) << c.name;
        EXPECT_EQ(d.pixels[2], 0xFF0000FFu) << c.name;
        EXPECT_EQ(d.pixels[3], 0xFFFFFFFFu) << c.name;
    }
}

TEST(WmfParser, OneBitDibUsesItsTable) {
    // 9 pixels wide: the row takes 2 bytes of bits, padded to 4.
    std::string rows = std::string("\xAA\x80\0\0", 4);
    std::string dib = WmfBuilder::Dib(9, 1, 1, {0x000000, 0xFFFFFF}, rows);
    auto f = ParseBytes(WmfBuilder::Placeable(10, 10).stretchDib(0, 0, 9, 1, 9, 1, dib).bytes());
    ASSERT_TRUE(f);
    auto blits = All<wmf::Blit>(*f);
    ASSERT_EQ(blits.size(), 1u);
    const auto& px = blits[0].dib.pixels;
    ASSERT_EQ(px.size(), 9u);
    // Bits run from the highest down: 0xAA is 10101010, which sets the even columns, and the ninth
    // pixel is the top bit of 0x80. A set bit picks table entry 1, white.
    for (int x = 0; x < 9; ++x)
        EXPECT_EQ(px[x], (x % 2 == 0) ? 0xFFFFFFFFu : 0xFF000000u) << x;
}

TEST(WmfParser, DibWithMissingRowsOrImpossibleSizeIsNotDrawn) {
    // Rows for 2 x 2 but the header claims 2 x 3.
    std::string shortRows = WmfBuilder::Dib(2, 3, 24, {}, std::string(16, '\0'));
    // 100000 x 100000 pixels in a few bytes.
    std::string huge = WmfBuilder::Dib(100000, 100000, 1, {0, 0xFFFFFF}, std::string(8, '\0'));
    // Negative width.
    std::string negative = WmfBuilder::Dib(-2, 2, 24, {}, std::string(16, '\0'));
    // A 24-bit row of two pixels takes 8 bytes, so three rows need 24 and only 16 are there. The
    // huge one would need 12500 bytes a row and ten thousand million pixels, more than 32 bits can
    // count, so it has to be refused before memory is taken for it.
    for (const std::string& dib : {shortRows, huge, negative}) {
        auto f =
            ParseBytes(WmfBuilder::Placeable(10, 10).stretchDib(0, 0, 10, 10, 2, 2, dib).bytes());
        ASSERT_TRUE(f);
        EXPECT_TRUE(All<wmf::Blit>(*f).empty());
        // Either counter will do, as long as the record is counted exactly once.
        EXPECT_EQ(f->dropped + f->skipped, 1u);
    }
}

TEST(WmfParser, BlitsWithAndWithoutBitmap) {
    // The bytes are blue 1, green 2, red 3, which is why the pixel reads 0xFF030201 below.
    std::string dib = WmfBuilder::Dib(1, 1, 24, {}, std::string("\1\2\3\0", 4));
    WmfBuilder b = WmfBuilder::Placeable(100, 100);
    // DIBBITBLT with a bitmap: rop, ySrc, xSrc, h, w, yDest, xDest, DIB.
    b.words(0x0940, {0x0020, 0x00CC, 0, 0, 1, 1, 5, 6}, dib);
    // DIBBITBLT without: rop, ySrc, xSrc, reserved, h, w, yDest, xDest.
    b.words(0x0940, {0x0021, 0x00F0, 0, 0, 0, 7, 8, 9, 10});
    // DIBSTRETCHBLT with a bitmap: rop, srcH, srcW, ySrc, xSrc, h, w, y, x, DIB.
    b.words(0x0B41, {0x0020, 0x00CC, 1, 1, 0, 0, 20, 30, 40, 50}, dib);
    auto f = ParseBytes(b.bytes());
    ASSERT_TRUE(f);
    auto blits = All<wmf::Blit>(*f);
    ASSERT_EQ(blits.size(), 3u);
    EXPECT_TRUE(blits[0].hasBitmap);
    EXPECT_EQ(blits[0].dest.left, 6);
    EXPECT_EQ(blits[0].dest.top, 5);
    EXPECT_EQ(blits[0].dib.pixels[0], 0xFF030201u);
    EXPECT_FALSE(blits[1].hasBitmap);
    // The raster operation is stored low word first, so 0x0021 and 0x00F0 join to 0x00F00021.
    EXPECT_EQ(blits[1].rop, 0x00F00021u);
    EXPECT_EQ(blits[1].dest.left, 10);
    EXPECT_EQ(blits[1].dest.top, 9);
    // Right and bottom are position plus size: 10 + 8 and 9 + 7. Missing the reserved word of the
    // form without a bitmap would shift all four values by one.
    EXPECT_EQ(blits[1].dest.right, 18);
    EXPECT_EQ(blits[1].dest.bottom, 16);
    EXPECT_TRUE(blits[2].hasBitmap);
    EXPECT_EQ(blits[2].dest.left, 50);
    EXPECT_EQ(blits[2].dest.right, 80);
    EXPECT_EQ(blits[2].dest.bottom, 60);
}

TEST(WmfParser, EscapesAndUnknownRecordsAreSkipped) {
    WmfBuilder b = WmfBuilder::Placeable(100, 100);
    b.words(0x0626, {0x000F, 6, 0x4D57, 0x4346, 1, 0}); // MFCOMMENT "WMFC"
    b.words(0x0999, {1, 2, 3});
    b.rectangle(0, 0, 5, 5);
    auto f = ParseBytes(b.bytes());
    ASSERT_TRUE(f);
    // Skipped counts records the parser has no use for, while dropped counts those whose contents
    // do not fit.
    EXPECT_EQ(f->skipped, 2u);
    EXPECT_EQ(All<wmf::Rectangle>(*f).size(), 1u);
}

} // namespace mimosa::test
