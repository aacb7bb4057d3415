/*
 * Prints one composed card: renders the background, obtains a device, checks the fit, then draws
 * background and texts within one job. A refusal before the job has started stops the run and
 * returns. Once it has started, failures are only reported, so the texts still go out when the
 * background fails, and the job is always ended.
 */
#include "card/PrintCard.h"

#include "card/CardFont.h"
#include "card/PrintDeviceFactory.h"
#include "card/PrintGeometry.h"
#include "card/PrintRun.h"
#include "imaging/ImgKit.h"
#include "imaging/Picture.h"
#include "model/AppState.h"
#include "model/Cp932Qt.h"
#include "model/NumberFormat.h"
#include "ui/FontService.h"
#include "ui/MessageBox.h"
#include "ui/WaitCursor.h"

#include <QDateTime>
#include <QFileInfo>

#include <list>

namespace mimosa::card {

namespace {

using model::RoundHalfEven;

int whole(double v) {
    return static_cast<int>(RoundHalfEven(v));
}

// The rendered backgrounds of the last few pictures, each kept while its file
// is unchanged: a batch mostly repeats the same three pictures, one per kind.
QImage renderedBackground(const std::string& file, QSize pixels) {
    // A missing file is stored with size -1 and a null time, so the entry no longer matches once
    // the file appears.
    struct Cached {
        std::string file;
        QDateTime modified;
        qint64 size = -1;
        QImage image;
    };
    constexpr std::size_t kept = 4;
    static std::list<Cached> cache;
    const QFileInfo info(QString::fromStdString(file));
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    const qint64 size = info.exists() ? info.size() : -1;
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        // The pixel size is part of the key too, as the image was rendered for exactly that size.
        if (it->file == file && it->modified == modified && it->size == size &&
            it->image.size() == pixels) {
            // Moves the hit to the front without copying it, and the iterator stays valid. The
            // entry unused for longest is thus the one dropped.
            cache.splice(cache.begin(), cache, it);
            return it->image;
        }
    }
    std::shared_ptr<const imaging::Picture> picture;
    if (!file.empty())
        picture = imaging::Picture::Load(file, ui::ResolveFace);
    // Stored even when no picture was loaded; the null picture is rendered like any other, and the
    // result is reused while the file stays as it is.
    cache.push_front({file, modified, size, imaging::RenderBackground(picture.get(), pixels)});
    if (cache.size() > kept)
        cache.pop_back();
    return cache.front().image;
}

QColor toQColor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

} // namespace

void PrintCard(const PrintImage& surface) {
    using imaging::ImgKitFileLoad;
    const model::AppState& st = model::State();
    const model::Settings& set = st.settings;
    const DrawingArea& area = surface.picture1();
    // Lives until the function returns, so each early return below closes it as well.
    PrintRun run;

    // The background at screen resolution, through a bitmap file.
    const std::string tempPath = st.AppPath + "temp.bmp";
    // Fifteen units of the drawing area make one pixel: a width of 6000 gives 400.
    const QSize pixels(whole(area.width / 15.0), whole(area.height / 15.0));
    const bool written = imaging::WriteBmp(renderedBackground(area.pictureFile, pixels), tempPath);
    // A failed write gives handle 0, so it meets a failed load in the single test below.
    const imaging::ImgKitImage image(written ? ImgKitFileLoad(QString::fromStdString(tempPath))
                                             : imaging::ImgKitHandle(0));
    if (!image) {
        ui::ShowMessage(QStringLiteral("画像の一時保存に失敗しました"));
        PrintRun::Stop();
        return;
    }

    std::unique_ptr<PrintDevice> device = CreatePrintDevice({surface.element("Label21").text});
    if (!device) {
        PrintRun::NoteFailure(QStringLiteral("プリンタがありません"));
        PrintRun::Stop();
        return;
    }
    const double scale = set.PrintScale;
    const QSize printable = device->printableSize();
    // Card and printable area are compared as physical lengths, which keeps the test independent
    // of the device's resolution.
    const auto rect = FitCardRect(
        ComputeCardRect(area.width, area.height, scale, set.LeftMargin, set.TopMargin),
        TenthMm(printable.width(), device->dpiX()), TenthMm(printable.height(), device->dpiY()));
    if (!rect) {
        ui::ShowMessage(QStringLiteral("印刷範囲をオーバーしました") +
                        QString::fromLatin1(model::NewLine) +
                        QStringLiteral("拡大率をもっと小さくして下さい"));
        PrintRun::Stop();
        return;
    }

    // After this succeeds there is no early return, so ImgKitPrintEnd is reached on every path.
    if (!imaging::ImgKitPrintStart(device.get())) {
        PrintRun::NoteFailure(device->failureReason());
        PrintRun::Stop();
        return;
    }

    std::int16_t printed = 0;
    {
        // The inner block ends the wait cursor before a message box can appear.
        ui::WaitCursor wait; // while the background goes out
        printed = imaging::ImgKitPrint(nullptr, device.get(), image.handle(),
                                       {rect->left, rect->top, rect->right, rect->bottom}, 0);
    }
    if (printed == 0)
        ui::ShowMessage(QStringLiteral("背景画像の印刷に失敗しました"));

    const PrintOrigin origin =
        MakePrintOrigin(device->dpiX(), device->dpiY(), set.LeftMargin, set.TopMargin);
    const auto& elements = surface.elements();
    // Backwards, so elements early in the list are drawn last and lie over the white boxes of
    // later ones.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        const CardElement& e = *it;
        if (!e.visible)
            continue;
        const int x = PrintX(origin, e.left, scale);
        const int y = PrintY(origin, e.top, scale);
        // Must precede both textSize calls, which measure in the current font.
        device->setFont(ToPrintFont(PrintFontOf(e, scale)));
        if (e.boxed()) {
            // The box takes its size from the text and is drawn first, since its white fill would
            // otherwise cover the text.
            const QSizeF size = device->textSize(model::cp932::toQString(e.text));
            const int corner = CornerEllipse(scale);
            device->drawRoundedRect(QRect(x, y, whole(size.width()), whole(size.height())), corner,
                                    corner, 2, Qt::black, Qt::white);
        }
        device->setTextColor(toQColor(e.color));
        // Every line of one font is one line high.
        const double lineHeight = device->textSize(QString()).height();
        // An empty line is skipped without moving the others, as each line carries its own top.
        for (const PrintLine& line : PrintLines(e.text, y, lineHeight))
            if (const QString part = model::cp932::toQString(line.text); !part.isEmpty())
                device->drawText(QPoint(x, line.top), part);
    }

    // Only noted: unlike the refusals above, a failure here does not call PrintRun::Stop.
    if (!imaging::ImgKitPrintEnd(device.get()))
        PrintRun::NoteFailure(device->failureReason());
}

} // namespace mimosa::card
