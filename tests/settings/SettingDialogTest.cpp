#include "app/Startup.h"
#include "common/ReadOnlyFolder.h"
#include "entry/EntryLineEdit.h"
#include "model/AppState.h"
#include "model/Cp932Qt.h"
#include "model/SettingsFile.h"
#include "settings/PreviewPanel.h"
#include "settings/Setting.h"
#include "settings/SettingsDialogHost.h"
#include "ui/FontService.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace mimosa;
using settings::Setting;

namespace {

std::string bytes(const char* utf8) {
    return model::cp932::fromUtf8(utf8);
}

// The faces a system might list: two that are offered under their Japanese
// names, one vertical-writing and one Western face that are not.
const QStringList Families = {QStringLiteral("IPA明朝"), QStringLiteral("@IPAゴシック"),
                              QStringLiteral("IPAゴシック"), QStringLiteral("DejaVu Sans"),
                              QStringLiteral("IPA Pゴシック")};

void writeBitmap(const QString& path, const QColor& colour) {
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path, "BMP"));
}

} // namespace

class SettingDialogTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadShowsTheSettings();
    void openedDialogShowsTheLastBackground();
    void magnification_data();
    void magnification();
    void magnificationTakesFourTypedCharacters();
    void uninstalledFaceMustBeChosen();
    void badMagnificationReportedBeforeEmptyFont();
    void exportPathCompletedWithSlash();
    void missingExportFolderKeepsCompletedPath();
    void margins_data();
    void margins();
    void backgroundListsUpperCaseWithoutWorkingPicture();
    void lowerCaseFileStoredByItsRealName();
    void mail_data();
    void mail();
    void companyNameKeptInCp932();
    void cancelChangesNothing();
    void previewsFollowFocusAndChoices();
    void loadWithoutBackgroundsPreviewsLastFont();
    void pictureFillsThePreviewArea();
    void tabOrderFollowsTheTable();
    void enterInABoxDoesNotClose();
    void installedJapaneseFacesAreOffered();
    void hostOpensTheDialogModally();
    void settingsSurviveARestart();
    void okSavesTheSettingsFileAtOnce();
    void okThatCannotSaveSaysSoOnceAndKeepsTheSettings();
    void relativeExportPathBecomesTheApplicationFolder_data();
    void relativeExportPathBecomesTheApplicationFolder();

private:
    std::unique_ptr<Setting> open(const QStringList& families = Families);
    template <class T> T* control(const char* name) const {
        T* w = m_dialog->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    void type(const char* box, const QString& text);
    void pick(QComboBox* box, int index);
    void clickOk();
    bool accepted() const {
        return !m_dialog->isVisible() && m_dialog->result() == QDialog::Accepted;
    }

    std::unique_ptr<QTemporaryDir> m_appDir;
    std::unique_ptr<Setting> m_dialog;
    QStringList m_messages;
};

void SettingDialogTest::init() {
    m_messages.clear();
    ui::SetMessageResponder([this](const ui::MessageRecord& m) {
        m_messages << m.text;
        return ui::Answer::Ok;
    });
    m_appDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_appDir->isValid());
    const QString dir = m_appDir->path() + QLatin1Char('/');
    writeBitmap(dir + QStringLiteral("BG01.BMP"), Qt::red);
    writeBitmap(dir + QStringLiteral("BG02.BMP"), Qt::blue);
    writeBitmap(dir + QStringLiteral("temp.bmp"), Qt::green);
    for (const char* name : {"bg04.wmf", "BROKEN.BMP"}) { // listed, but no picture
        QFile broken(dir + QString::fromLatin1(name));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
    }
    QDir(dir).mkdir(QStringLiteral("export"));

    model::ResetState();
    app::InitEnvironment(m_appDir->path());
    app::InstallModelHooks();
    model::Settings& s = model::State().settings;
    s.SoundOn = 1;
    s.CompanyName = bytes("ＬＵＰＩＮＯ不動産");
    s.PrintScale = 1.0f;
    s.FontNames = {bytes("IPAゴシック"), bytes("IPAゴシック"), bytes("IPA明朝"),
                   bytes("IPAゴシック"), bytes("IPA明朝")};
    s.FontItalic = {0, 0, -1, 0, 0};
    s.BackgroundFiles = {"BG01.BMP", "BG02.BMP", "BG01.BMP"};
    s.ExportPath = model::State().AppPath;
    s.DefaultRecord = model::SampleRecord();
}

void SettingDialogTest::cleanup() {
    m_dialog.reset();
    ui::SetMessageResponder({});
    m_appDir.reset();
}

std::unique_ptr<Setting> SettingDialogTest::open(const QStringList& families) {
    auto dialog = std::make_unique<Setting>(nullptr, families);
    dialog->show();
    dialog->activateWindow();
    if (!QTest::qWaitForWindowActive(dialog.get()))
        qWarning("dialog not active");
    return dialog;
}

void SettingDialogTest::type(const char* box, const QString& text) {
    auto* edit = control<QLineEdit>(box);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    // One key per character, as a keyboard (or an input method's commit) sends
    // Japanese text.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString key = text.mid(i, n);
        QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, key, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_unknown, key, Qt::NoModifier);
        i += n - 1;
    }
}

void SettingDialogTest::pick(QComboBox* box, int index) {
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(box, Qt::Key_Down);
}

void SettingDialogTest::clickOk() {
    QTest::mouseClick(control<QPushButton>("Command3D1"), Qt::LeftButton);
}

void SettingDialogTest::loadShowsTheSettings() {
    model::State().settings.PrintScale = 12.5f;
    model::State().settings.TopMargin = 3;
    model::State().settings.LeftMargin = -2;
    m_dialog = open();
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("システム設定"));
    QVERIFY(m_dialog->isEnabled());
    QVERIFY(!QApplication::overrideCursor()); // the hourglass is gone
    bool helpKey = false;
    for (const QShortcut* key : m_dialog->findChildren<QShortcut*>())
        helpKey = helpKey || key->key() == QKeySequence(Qt::Key_F1);
    QVERIFY(helpKey);

    const QStringList faces = {QStringLiteral("IPA Pゴシック"), QStringLiteral("IPAゴシック"),
                               QStringLiteral("IPA明朝")};
    const char* const fontBoxes[] = {"Combo1_0", "Combo1_1", "Combo1_2", "Combo1_3", "Combo1_4"};
    const char* const faceShown[] = {"IPAゴシック", "IPAゴシック", "IPA明朝", "IPAゴシック",
                                     "IPA明朝"};
    for (int i = 0; i < 5; ++i) {
        auto* box = control<QComboBox>(fontBoxes[i]);
        QStringList items;
        for (int j = 0; j < box->count(); ++j)
            items << box->itemText(j);
        QCOMPARE(items, faces);
        QCOMPARE(box->currentText(), QString::fromUtf8(faceShown[i]));
    }
    QCOMPARE(control<QCheckBox>("Check3D1_2")->isChecked(), true);
    QCOMPARE(control<QCheckBox>("Check3D1_0")->isChecked(), false);
    QCOMPARE(control<QComboBox>("Combo2_0")->currentText(), QStringLiteral("BG01.BMP"));
    QCOMPARE(control<QComboBox>("Combo2_1")->currentText(), QStringLiteral("BG02.BMP"));
    QCOMPARE(control<QLineEdit>("Text1")->text(), QStringLiteral("12.50"));
    QCOMPARE(control<QLineEdit>("Text2")->text(), QStringLiteral("3"));
    QCOMPARE(control<QLineEdit>("Text3")->text(), QStringLiteral("-2"));
    QCOMPARE(control<QLineEdit>("Text4")->text(), QStringLiteral("ＬＵＰＩＮＯ不動産"));
    QCOMPARE(control<QLineEdit>("Text5")->text(), m_appDir->path() + QLatin1Char('/'));
    QCOMPARE(control<settings::PreviewPanel>("Panel3D1")->caption(),
             QStringLiteral("漢字\r\n123ABC"));
    QCOMPARE(control<QPushButton>("Command3D1")->text(), QStringLiteral("ＯＫ"));
    QCOMPARE(control<QPushButton>("Command3D2")->text(), QStringLiteral("ｷｬﾝｾﾙ"));

    clickOk();
    QVERIFY(m_messages.isEmpty());
    QVERIFY(accepted());
    QCOMPARE(model::State().settings.PrintScale, 12.5f);
}

void SettingDialogTest::magnification_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<float>("stored");
    QTest::newRow("1") << "1"
                       << "1.00" << true << 1.0f;
    QTest::newRow("99.9") << "99.9"
                          << "99.90" << true << 99.9f;
    QTest::newRow("0.5") << "0.5"
                         << "0.50" << false << 0.0f;
    QTest::newRow("100") << "100"
                         << "100.00" << false << 0.0f;
    QTest::newRow("abc") << "abc"
                         << "0.00" << false << 0.0f;
    QTest::newRow("2.25") << "2.25"
                          << "2.25" << true << 2.25f;
    QTest::newRow("full-width 1.5") << QStringLiteral("１．５") << "1.50" << true << 1.5f;
}

void SettingDialogTest::magnification() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, ok);
    QFETCH(float, stored);
    model::State().settings.PrintScale = 3.0f;
    m_dialog = open();
    type("Text1", typed);
    clickOk();
    QCOMPARE(control<QLineEdit>("Text1")->text(), shown);
    QCOMPARE(accepted(), ok);
    if (ok) {
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(model::State().settings.PrintScale, stored);
    } else {
        QCOMPARE(m_messages,
                 QStringList{QStringLiteral("印刷倍率は 1.0～99.9 の間で指定して下さい")});
        QCOMPARE(QApplication::focusWidget(), control<QLineEdit>("Text1"));
        QCOMPARE(model::State().settings.PrintScale, 3.0f);
    }
}

void SettingDialogTest::magnificationTakesFourTypedCharacters() {
    m_dialog = open();
    type("Text1", QStringLiteral("12.345"));
    QCOMPARE(control<QLineEdit>("Text1")->text(), QStringLiteral("12.3"));
}

void SettingDialogTest::uninstalledFaceMustBeChosen() {
    model::State().settings.FontNames[3] = bytes("ＭＳ Ｐ明朝風");
    m_dialog = open();
    auto* box = control<QComboBox>("Combo1_3");
    QCOMPARE(box->currentIndex(), -1);
    QVERIFY(box->currentText().isEmpty());
    clickOk();
    QCOMPARE(m_messages, QStringList{QStringLiteral("フォントが未指定です")});
    QCOMPARE(QApplication::focusWidget(), box);
    QVERIFY(!accepted());
    QCOMPARE(model::State().settings.FontNames[3], bytes("ＭＳ Ｐ明朝風"));

    pick(box, 2); // IPA明朝
    clickOk();
    QVERIFY(accepted());
    QCOMPARE(model::State().settings.FontNames[3], bytes("IPA明朝"));
}

void SettingDialogTest::badMagnificationReportedBeforeEmptyFont() {
    model::State().settings.FontNames[0] = bytes("存在しない書体");
    m_dialog = open();
    type("Text1", QStringLiteral("0"));
    clickOk();
    QCOMPARE(m_messages, QStringList{QStringLiteral("印刷倍率は 1.0～99.9 の間で指定して下さい")});
}

void SettingDialogTest::exportPathCompletedWithSlash() {
    m_dialog = open();
    type("Text5", QStringLiteral("  ") + m_appDir->path() + QStringLiteral("/export  "));
    clickOk();
    QVERIFY(m_messages.isEmpty());
    QVERIFY(accepted());
    QCOMPARE(model::State().settings.ExportPath,
             QFile::encodeName(m_appDir->path() + QStringLiteral("/export/")).toStdString());
}

void SettingDialogTest::missingExportFolderKeepsCompletedPath() {
    m_dialog = open();
    const QString missing = m_appDir->path() + QStringLiteral("/nowhere");
    type("Text5", missing);
    auto* ok = control<QPushButton>("Command3D1");
    clickOk();
    QCOMPARE(m_messages, QStringList{QStringLiteral("外部出力パスのディレクトリが存在しません")});
    QCOMPARE(control<QLineEdit>("Text5")->text(), missing + QLatin1Char('/'));
    QCOMPARE(QApplication::focusWidget(), ok); // not moved
    QVERIFY(!accepted());
    QCOMPARE(model::State().settings.ExportPath, model::State().AppPath);

    // An empty path names the root folder, which exists.
    m_messages.clear();
    type("Text5", QString());
    clickOk();
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(model::State().settings.ExportPath, std::string("/"));
}

void SettingDialogTest::margins_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("stored");
    QTest::newRow("2.5") << "2.5" << true << 2;
    QTest::newRow("3.5") << "3.5" << true << 4;
    QTest::newRow("x") << "x" << true << 0;
    QTest::newRow("-12") << "-12" << true << -12;
    QTest::newRow("32767") << "32767" << true << 32767;
    QTest::newRow("32768") << "32768" << false << 0;
    QTest::newRow("-99999") << "-99999" << false << 0;
    QTest::newRow("1e9") << "1e9" << false << 0;
    QTest::newRow("full-width 15") << QStringLiteral("１５") << true << 15;
}

void SettingDialogTest::margins() {
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(int, stored);
    for (const char* box : {"Text2", "Text3"}) {
        m_messages.clear();
        model::State().settings.TopMargin = 7;
        model::State().settings.LeftMargin = 7;
        m_dialog = open();
        type(box, typed);
        clickOk();
        const auto& s = model::State().settings;
        const int top = s.TopMargin, left = s.LeftMargin;
        QCOMPARE(accepted(), ok);
        if (ok) {
            QVERIFY(m_messages.isEmpty());
            QCOMPARE(QByteArray(box) == "Text2" ? top : left, stored);
            QCOMPARE(QByteArray(box) == "Text2" ? left : top, 7);
        } else {
            QCOMPARE(m_messages,
                     QStringList{QStringLiteral("余白は -32768～32767 の間で指定して下さい")});
            QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(box));
            QCOMPARE(top, 7);
            QCOMPARE(left, 7);
        }
    }
}

void SettingDialogTest::backgroundListsUpperCaseWithoutWorkingPicture() {
    m_dialog = open();
    const QStringList expected = {QStringLiteral("BG01.BMP"), QStringLiteral("BG02.BMP"),
                                  QStringLiteral("BG04.WMF"), QStringLiteral("BROKEN.BMP")};
    for (const char* name : {"Combo2_0", "Combo2_1", "Combo2_2"}) {
        auto* box = control<QComboBox>(name);
        QStringList items;
        for (int j = 0; j < box->count(); ++j)
            items << box->itemText(j);
        QCOMPARE(items, expected);
    }
}

void SettingDialogTest::lowerCaseFileStoredByItsRealName() {
    // A name stored in upper case finds the file whatever its case.
    model::State().settings.BackgroundFiles[1] = "BG04.WMF";
    model::State().settings.BackgroundFiles[2] = "bg02.bmp";
    m_dialog = open();
    QCOMPARE(control<QComboBox>("Combo2_1")->currentText(), QStringLiteral("BG04.WMF"));
    QCOMPARE(control<QComboBox>("Combo2_2")->currentText(), QStringLiteral("BG02.BMP"));
    clickOk();
    QVERIFY(accepted());
    // Stored as the file is named, so AppPath + name opens it.
    const auto& files = model::State().settings.BackgroundFiles;
    QCOMPARE(files[1], std::string("bg04.wmf"));
    QCOMPARE(files[2], std::string("BG02.BMP"));
    QVERIFY(QFile::exists(QString::fromStdString(model::State().AppPath + files[1])));
}

void SettingDialogTest::mail_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain") << "info@lupino.co.jp" << true << "info@lupino.co.jp";
    QTest::newRow("blanks around") << "  info@lupino.co.jp  " << true << "info@lupino.co.jp";
    QTest::newRow("empty") << "" << true << "";
    QTest::newRow("no at") << "lupino.co.jp" << false << "";
    QTest::newRow("blank inside") << "info @lupino.co.jp" << false << "";
    QTest::newRow("name and brackets") << "Lupino <info@lupino.co.jp>" << false << "";
    QTest::newRow("quotes") << "\"info\"@lupino.co.jp" << false << "";
    QTest::newRow("full-width at") << "info＠lupino.co.jp" << false << "";
}

void SettingDialogTest::mail() {
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(QString, stored);
    model::State().settings.ContactMailAddress = "old@example.jp";
    m_dialog = open();
    QCOMPARE(control<QLineEdit>("Text6")->text(), QStringLiteral("old@example.jp"));
    type("Text6", typed);
    clickOk();
    QCOMPARE(accepted(), ok);
    if (ok) {
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(model::State().settings.ContactMailAddress, stored.toStdString());
    } else {
        QCOMPARE(m_messages, QStringList{QStringLiteral("メールアドレスの形式が正しくありません")});
        QCOMPARE(QApplication::focusWidget(), control<QLineEdit>("Text6"));
        QCOMPARE(model::State().settings.ContactMailAddress, std::string("old@example.jp"));
    }
}

void SettingDialogTest::companyNameKeptInCp932() {
    m_dialog = open();
    type("Text4", QStringLiteral("  Café \"ミモザ\"　"));
    // Typed characters enter in their stored form.
    QCOMPARE(control<QLineEdit>("Text4")->text(), QStringLiteral("  Caf？ ”ミモザ”　"));
    clickOk();
    QVERIFY(accepted());
    QCOMPARE(model::State().settings.CompanyName, bytes("Caf？ ”ミモザ”"));
}

void SettingDialogTest::cancelChangesNothing() {
    const model::Settings before = model::State().settings;
    for (bool byEscape : {false, true}) {
        m_dialog = open();
        for (int i = 0; i < 5; ++i) {
            pick(control<QComboBox>(qPrintable(QStringLiteral("Combo1_%1").arg(i))), 0);
            QTest::mouseClick(control<QCheckBox>(qPrintable(QStringLiteral("Check3D1_%1").arg(i))),
                              Qt::LeftButton);
        }
        for (int i = 0; i < 3; ++i)
            pick(control<QComboBox>(qPrintable(QStringLiteral("Combo2_%1").arg(i))), 2);
        type("Text1", QStringLiteral("5"));
        type("Text2", QStringLiteral("10"));
        type("Text3", QStringLiteral("20"));
        type("Text4", QStringLiteral("別の会社"));
        type("Text5", QStringLiteral("/tmp"));
        type("Text6", QStringLiteral("a@b.jp"));
        if (byEscape)
            QTest::keyClick(control<QLineEdit>("Text6"), Qt::Key_Escape);
        else
            QTest::mouseClick(control<QPushButton>("Command3D2"), Qt::LeftButton);
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
        QVERIFY(model::State().settings == before);
    }
    QVERIFY(m_messages.isEmpty());
}

void SettingDialogTest::previewsFollowFocusAndChoices() {
    m_dialog = open();
    auto* panel = control<settings::PreviewPanel>("Panel3D1");
    auto* image = control<QLabel>("Image1");
    const QColor panelBack = panel->palette().color(QPalette::Window);
    auto centre = [image] {
        const QImage shown = image->pixmap().toImage();
        return shown.pixelColor(shown.width() / 2, shown.height() / 2);
    };

    // A font group: the sample text in its face and italic, no picture.
    pick(control<QComboBox>("Combo1_2"), 1); // IPAゴシック
    QVERIFY(!image->isVisible());
    QCOMPARE(panel->captionColor(), QColor(Qt::black));
    QCOMPARE(panel->font().family(), ui::MakeFont(QStringLiteral("IPAゴシック"), 10).family());
    QVERIFY(panel->font().italic());
    QCOMPARE(panel->font().pointSizeF(), 31.5);
    QTest::mouseClick(control<QCheckBox>("Check3D1_2"), Qt::LeftButton);
    QVERIFY(!panel->font().italic());

    // A background: its picture fills the area and hides the sample text.
    control<QComboBox>("Combo2_1")->setFocus(Qt::TabFocusReason);
    QVERIFY(image->isVisible());
    QCOMPARE(panel->captionColor(), panelBack);
    QCOMPARE(centre(), QColor(Qt::blue));
    pick(control<QComboBox>("Combo2_1"), 0); // BG01.BMP
    QCOMPARE(centre(), QColor(Qt::red));
    QTest::keyClick(control<QComboBox>("Combo2_1"), Qt::Key_End); // BROKEN.BMP
    QCOMPARE(control<QComboBox>("Combo2_1")->currentText(), QStringLiteral("BROKEN.BMP"));
    QCOMPARE(centre(), QColor(Qt::red)); // the picture shown stays

    // Back to a font: focus alone is enough.
    control<QCheckBox>("Check3D1_4")->setFocus(Qt::TabFocusReason);
    QVERIFY(!image->isVisible());
    QCOMPARE(panel->font().family(), ui::MakeFont(QStringLiteral("IPA明朝"), 10).family());
    QCOMPARE(panel->captionColor(), QColor(Qt::black));
}

void SettingDialogTest::openedDialogShowsTheLastBackground() {
    // The first box gets the focus as the window opens; the picture of the
    // last background the load selected (BG01.BMP, red) stays in view.
    m_dialog = open();
    QTRY_VERIFY(control<QComboBox>("Combo1_0")->hasFocus());
    auto* image = control<QLabel>("Image1");
    QVERIFY(image->isVisible());
    const QImage shown = image->pixmap().toImage();
    QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::red));
}

void SettingDialogTest::loadWithoutBackgroundsPreviewsLastFont() {
    model::State().settings.BackgroundFiles = {"GONE.WMF", "GONE.WMF", "GONE.WMF"};
    model::State().settings.FontItalic = {0, 0, 0, 0, -1};
    // Before any focus arrives: what the load itself left.
    Setting dialog(nullptr, Families);
    auto* panel = dialog.findChild<settings::PreviewPanel*>(QStringLiteral("Panel3D1"));
    auto* image = dialog.findChild<QLabel*>(QStringLiteral("Image1"));
    QVERIFY(image->isHidden());
    QCOMPARE(panel->font().family(), ui::MakeFont(QStringLiteral("IPA明朝"), 10).family());
    QVERIFY(panel->font().italic());
    QCOMPARE(dialog.findChild<QComboBox*>(QStringLiteral("Combo2_0"))->currentIndex(), -1);

    // With a background found, the load ends on its picture.
    model::State().settings.BackgroundFiles[1] = "bg02.bmp";
    Setting second(nullptr, Families);
    QVERIFY(!second.findChild<QLabel*>(QStringLiteral("Image1"))->isHidden());
}

void SettingDialogTest::pictureFillsThePreviewArea() {
    // A small bitmap, left half red, right half green, is stretched over the
    // whole area.
    QImage half(20, 10, QImage::Format_RGB32);
    half.fill(Qt::red);
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x)
            half.setPixelColor(x, y, Qt::green);
    QVERIFY(half.save(m_appDir->path() + QStringLiteral("/HALF.BMP"), "BMP"));
    model::State().settings.BackgroundFiles[2] = "half.bmp";
    m_dialog = open();
    auto* image = control<QLabel>("Image1");
    control<QComboBox>("Combo2_2")->setFocus(Qt::TabFocusReason);
    QCOMPARE(control<QComboBox>("Combo2_2")->currentText(), QStringLiteral("HALF.BMP"));
    const QImage shown = image->pixmap().toImage();
    QCOMPARE(shown.size(), image->size() * image->devicePixelRatioF());
    const int w = shown.width(), h = shown.height();
    QCOMPARE(shown.pixelColor(w / 4, h / 2), QColor(Qt::red));
    QCOMPARE(shown.pixelColor(3 * w / 4, h / 2), QColor(Qt::green));
    QCOMPARE(shown.pixelColor(w - 1, h - 1), QColor(Qt::green));

    // A shipped metafile under a lower-case name fills it too.
    const QString shipped = QStringLiteral(MIMOSA_APP_DIR "/BG01.WMF");
    if (!QFile::exists(shipped))
        QSKIP("no shipped background");
    QFile::remove(m_appDir->path() + QStringLiteral("/bg04.wmf"));
    QVERIFY(QFile::copy(shipped, m_appDir->path() + QStringLiteral("/bg04.wmf")));
    pick(control<QComboBox>("Combo2_2"), 2); // BG04.WMF
    QCOMPARE(control<QComboBox>("Combo2_2")->currentText(), QStringLiteral("BG04.WMF"));
    const QImage metafile = image->pixmap().toImage();
    QVERIFY(metafile != shown);
    int drawn = 0; // pixels the metafile drew on the white paper
    for (int y = 0; y < metafile.height(); y += 4)
        for (int x = 0; x < metafile.width(); x += 4)
            drawn += metafile.pixelColor(x, y) != QColor(Qt::white);
    QVERIFY(drawn > 0);
}

void SettingDialogTest::tabOrderFollowsTheTable() {
    m_dialog = open();
    const QStringList expected = {
        "Combo1_0", "Check3D1_0", "Combo1_1",   "Check3D1_1", "Combo1_2", "Check3D1_2",
        "Combo1_3", "Check3D1_3", "Combo1_4",   "Check3D1_4", "Combo2_0", "Combo2_1",
        "Combo2_2", "Text1",      "Text2",      "Text3",      "Text4",    "Text5",
        "Text6",    "Command3D2", "Command3D1", "Combo1_0"};
    QCOMPARE(QApplication::focusWidget()->objectName(), expected.first());
    QStringList seen{QApplication::focusWidget()->objectName()};
    for (int i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(seen, expected);
}

void SettingDialogTest::enterInABoxDoesNotClose() {
    m_dialog = open();
    type("Text4", QStringLiteral("ミモザ"));
    QTest::keyClick(control<QLineEdit>("Text4"), Qt::Key_Return);
    QVERIFY(m_dialog->isVisible());
    // On a button, Enter presses it.
    control<QPushButton>("Command3D1")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(control<QPushButton>("Command3D1"), Qt::Key_Return);
    QVERIFY(accepted());
    QCOMPARE(model::State().settings.CompanyName, bytes("ミモザ"));
}

void SettingDialogTest::installedJapaneseFacesAreOffered() {
    if (!ui::FaceInstalled(QStringLiteral("IPAゴシック")))
        QSKIP("IPA fonts are not installed");
    m_dialog = std::make_unique<Setting>(nullptr);
    auto* box = control<QComboBox>("Combo1_0");
    QVERIFY(box->findText(QStringLiteral("IPAゴシック")) >= 0);
    QVERIFY(box->findText(QStringLiteral("IPA明朝")) >= 0);
    for (int i = 0; i < box->count(); ++i) {
        const QString face = box->itemText(i);
        QVERIFY2(!face.startsWith(QLatin1Char('@')), qPrintable(face));
        // Only Japanese names (at least one double-byte character) may start
        // with a Latin letter.
        if (face[0].isLetter() && face[0].unicode() < 0x80)
            QVERIFY2(model::cp932::fromQString(face).size() > size_t(face.size()),
                     qPrintable(face));
    }
    QCOMPARE(box->currentText(), QStringLiteral("IPAゴシック"));

    // A face stored by its Western name is the same font.
    model::State().settings.FontNames[1] = "IPAMincho";
    m_dialog = std::make_unique<Setting>(nullptr);
    QCOMPARE(control<QComboBox>("Combo1_1")->currentText(), QStringLiteral("IPA明朝"));
}

void SettingDialogTest::hostOpensTheDialogModally() {
    bool seen = false;
    QTimer::singleShot(0, [&seen] {
        auto* dialog = qobject_cast<Setting*>(QApplication::activeModalWidget());
        seen = dialog && dialog->isModal();
        if (dialog)
            dialog->reject();
    });
    settings::ShowSettingDialog(nullptr);
    QVERIFY(seen);
}

void SettingDialogTest::settingsSurviveARestart() {
    // First run: no settings file yet.
    model::ResetState();
    app::InitEnvironment(m_appDir->path());
    model::LoadSettings();
    QCOMPARE(m_messages, QStringList{QStringLiteral("データを初期化します")});
    m_messages.clear();

    m_dialog = open();
    pick(control<QComboBox>("Combo1_1"), 2); // IPA明朝
    QTest::mouseClick(control<QCheckBox>("Check3D1_0"), Qt::LeftButton);
    pick(control<QComboBox>("Combo2_0"), 2); // BG04.WMF
    pick(control<QComboBox>("Combo2_1"), 1); // BG02.BMP
    pick(control<QComboBox>("Combo2_2"), 0); // BG01.BMP
    type("Text1", QStringLiteral("1.5"));
    type("Text2", QStringLiteral("12"));
    type("Text3", QStringLiteral("-3"));
    type("Text4", QStringLiteral("ミモザ不動産"));
    type("Text5", m_appDir->path() + QStringLiteral("/export"));
    type("Text6", QStringLiteral("info@mimosa.jp"));
    clickOk();
    QVERIFY(accepted());
    const model::Settings chosen = model::State().settings;
    QVERIFY(model::SaveSettings());

    // Second run.
    model::ResetState();
    app::InitEnvironment(m_appDir->path());
    model::LoadSettings();
    QVERIFY(m_messages.isEmpty());
    const model::Settings& s = model::State().settings;
    QVERIFY(s == chosen);
    QCOMPARE(s.FontNames[1], bytes("IPA明朝"));
    QCOMPARE(s.FontItalic[0], std::int16_t(-1));
    QCOMPARE(s.BackgroundFiles[0], std::string("bg04.wmf"));
    QCOMPARE(s.PrintScale, 1.5f);
    QCOMPARE(s.TopMargin, std::int16_t(12));
    QCOMPARE(s.LeftMargin, std::int16_t(-3));
    QCOMPARE(s.CompanyName, bytes("ミモザ不動産"));
    QCOMPARE(s.ContactMailAddress, std::string("info@mimosa.jp"));

    // And the dialog shows them again.
    m_dialog = open();
    QCOMPARE(control<QComboBox>("Combo2_0")->currentText(), QStringLiteral("BG04.WMF"));
    QCOMPARE(control<QLineEdit>("Text1")->text(), QStringLiteral("1.50"));
    QCOMPARE(control<QLineEdit>("Text6")->text(), QStringLiteral("info@mimosa.jp"));
}

void SettingDialogTest::okSavesTheSettingsFileAtOnce() {
    const QString file = m_appDir->path() + QStringLiteral("/MMZ01.INI");
    m_dialog = open();
    type("Text4", QStringLiteral("ミモザ不動産"));
    QTest::mouseClick(control<QPushButton>("Command3D2"), Qt::LeftButton); // ｷｬﾝｾﾙ
    QVERIFY(!QFile::exists(file));

    m_dialog = open();
    type("Text4", QStringLiteral("ミモザ不動産"));
    clickOk();
    QVERIFY(accepted());
    QVERIFY(m_messages.isEmpty());
    // On disk before the main window takes input again.
    QCOMPARE(model::ReadWholeFile(model::SettingsFilePath()),
             model::SerializeSettings(model::State().settings));
    QCOMPARE(model::State().settings.CompanyName, bytes("ミモザ不動産"));
}

void SettingDialogTest::okThatCannotSaveSaysSoOnceAndKeepsTheSettings() {
    {
        testsupport::ReadOnlyFolder readOnly(m_appDir->path().toStdString());
        if (!readOnly.active())
            QSKIP("this file system cannot refuse writes");
        for (const char* company : {"一度目の会社", "二度目の会社"}) {
            m_dialog = open();
            type("Text4", QString::fromUtf8(company));
            clickOk();
            QVERIFY(accepted());
            QCOMPARE(model::State().settings.CompanyName, bytes(company));
        }
    }
    // Told once, with the file and the reason; the second failure is quiet.
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages[0].startsWith(QStringLiteral("設定を保存できませんでした\r\n") +
                                      m_appDir->path() + QStringLiteral("/MMZ01.INI\r\n理由: ")),
             qPrintable(m_messages[0]));
    QVERIFY(!QFile::exists(m_appDir->path() + QStringLiteral("/MMZ01.INI")));
    // The next change saves everything.
    m_dialog = open();
    clickOk();
    QCOMPARE(m_messages.size(), 1);
    model::Settings back;
    QVERIFY(model::ParseSettings(*model::ReadWholeFile(model::SettingsFilePath()), back));
    QCOMPARE(back.CompanyName, bytes("二度目の会社"));
}

void SettingDialogTest::relativeExportPathBecomesTheApplicationFolder_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("a name") << "export";
    QTest::newRow("dot") << ".";
    QTest::newRow("parent") << "../";
}

void SettingDialogTest::relativeExportPathBecomesTheApplicationFolder() {
    QFETCH(QString, typed);
    m_dialog = open();
    type("Text5", typed);
    clickOk();
    QVERIFY(accepted());
    QCOMPARE(m_messages,
             QStringList{QStringLiteral("外部出力パスが / で始まっていないため、"
                                        "次のアプリケーションフォルダに出力します:\r\n") +
                         m_appDir->path() + QLatin1Char('/')});
    QCOMPARE(model::State().settings.ExportPath, model::State().AppPath);
}

QTEST_MAIN(SettingDialogTest)
#include "SettingDialogTest.moc"
