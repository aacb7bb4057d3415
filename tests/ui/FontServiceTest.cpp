// The font service must see Japanese family names whatever the locale and
// treat a face's Japanese and Latin names as the same font.
#include "ui/FontService.h"

#include <QApplication>
#include <QFontInfo>
#include <QSet>
#include <QTest>

namespace mimosa::test {

using namespace mimosa::ui;

// Runs against the fonts of the machine: the IPA faces and DejaVu Sans have to be installed, ＭＳ
// ゴシック and ＭＳ 明朝 must not be.
class FontServiceTest : public QObject {
    Q_OBJECT
private slots:
    void japaneseNamesListed() {
        const QStringList families = InstalledFamilies();
        QVERIFY(families.contains(QStringLiteral("IPAゴシック")));
        QVERIFY(families.contains(QStringLiteral("IPA明朝")));
        QVERIFY(families.contains(QStringLiteral("IPA Pゴシック")));
        // The Latin twin of a font with a Japanese name is not offered again.
        QVERIFY(!families.contains(QStringLiteral("IPAGothic")));
        QVERIFY(!families.contains(QStringLiteral("IPAMincho")));
        // Fonts without a Japanese name keep theirs.
        QVERIFY(families.contains(QStringLiteral("DejaVu Sans")));
        // Qt's generic aliases are not fonts.
        QVERIFY(!families.contains(QStringLiteral("Sans Serif")));
    }

    void listSortedWithoutDuplicates() {
        const QStringList families = InstalledFamilies();
        QSet<QString> seen;
        for (qsizetype i = 0; i < families.size(); ++i) {
            // Case-folded names go into the set, so two entries that differ only in case count as
            // duplicates.
            QVERIFY2(!seen.contains(families[i].toCaseFolded()), qPrintable(families[i]));
            seen.insert(families[i].toCaseFolded());
            // Qt adds the foundry in brackets, as in "Family [Foundry]", when several foundries
            // supply one family; the list must not show that form.
            QVERIFY(!families[i].contains(QLatin1String(" [")));
            if (i > 0)
                QVERIFY2(families[i - 1].compare(families[i], Qt::CaseInsensitive) <= 0,
                         qPrintable(families[i - 1] + " / " + families[i]));
        }
    }

    void everyListedFamilyResolves() {
        // Ties the list to the lookup: a name offered for choice has to be accepted by
        // FaceInstalled as well.
        for (const QString& f : InstalledFamilies())
            QVERIFY2(FaceInstalled(f), qPrintable(f));
    }

    void bothNamesResolveAlike_data() {
        QTest::addColumn<QString>("japanese");
        QTest::addColumn<QString>("latin");
        QTest::newRow("gothic") << "IPAゴシック"
                                << "IPAGothic";
        QTest::newRow("mincho") << "IPA明朝"
                                << "IPAMincho";
        QTest::newRow("p-gothic") << "IPA Pゴシック"
                                  << "IPAPGothic";
        QTest::newRow("lower case") << "IPAゴシック"
                                    << "ipagothic";
        QTest::newRow("blanks around") << " IPA明朝 "
                                       << "IPAMincho";
    }
    void bothNamesResolveAlike() {
        QFETCH(QString, japanese);
        QFETCH(QString, latin);
        const QString a = ResolveFace(japanese);
        // Comparing the two results alone would also pass if neither name resolved.
        QVERIFY(!a.isEmpty());
        QCOMPARE(ResolveFace(latin), a);

        QFont fa = MakeFont(japanese, 12);
        QFont fb = MakeFont(latin, 12);
        // Merging lets Qt take missing glyphs from other fonts; without it the comparison stays
        // with the one family asked for.
        fa.setStyleStrategy(QFont::NoFontMerging);
        fb.setStyleStrategy(QFont::NoFontMerging);
        const QFontInfo ia(fa), ib(fb);
        QCOMPARE(ia.family(), ib.family());
        // Equal families could also mean that both names fell back to the same substitute; the
        // exact match rules that out.
        QVERIFY2(ia.exactMatch(), qPrintable(ia.family()));
        QCOMPARE(ia.pointSizeF(), 12.0);
    }

    void faceInstalled_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<bool>("installed");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks") << "   " << false;
        QTest::newRow("unknown") << "存在しない書体" << false;
        // MakeFont has a substitute for this face, yet FaceInstalled must answer for the face
        // itself.
        QTest::newRow("ms gothic not here") << "ＭＳ ゴシック" << false;
        // The beginning of several installed family names is not a family.
        QTest::newRow("prefix only") << "IPA" << false;
        QTest::newRow("japanese") << "IPAゴシック" << true;
        QTest::newRow("latin") << "IPAMincho" << true;
        QTest::newRow("no japanese name") << "DejaVu Sans" << true;
    }
    void faceInstalled() {
        QFETCH(QString, face);
        QFETCH(bool, installed);
        QCOMPARE(FaceInstalled(face), installed);
    }

    void designedFacesFallBackToTheirTwins() {
        // QFontInfo tells which font is really used, while QFont::family() would only repeat the
        // name requested. The missing face must therefore end at the same font as its IPA twin.
        const QFontInfo gothic(MakeFont(QStringLiteral("ＭＳ ゴシック"), 13.5));
        QCOMPARE(gothic.family(),
                 QFontInfo(MakeFont(QStringLiteral("IPAゴシック"), 13.5)).family());
        const QFontInfo mincho(MakeFont(QStringLiteral("ＭＳ 明朝"), 10, true, true));
        QCOMPARE(mincho.family(), QFontInfo(MakeFont(QStringLiteral("IPA明朝"), 10)).family());
        // The style is checked on the QFont, which holds what was requested, because QFontInfo
        // describes the matched font.
        QFont f = MakeFont(QStringLiteral("ＭＳ 明朝"), 10, true, true);
        QVERIFY(f.bold());
        QVERIFY(f.italic());
    }
};

} // namespace mimosa::test

// The Q_OBJECT class is declared in a .cpp file, so its moc output has to be included below.
QTEST_MAIN(mimosa::test::FontServiceTest)
#include "FontServiceTest.moc"
