#include "card/PrintDeviceFactory.h"

#include "card/PdfDocument.h"
#include "card/PdfPageDevice.h"
#include "card/PrintRun.h"
#include "card/Printer.h"
#include "card/QPrinterDevice.h"
#include "model/AppState.h"
#include "model/Cp932Qt.h"

#include <QCoreApplication>
#include <QDate>
#include <QPrinter>

namespace mimosa::card {

namespace {

PrintDeviceFactory& factory() {
    static PrintDeviceFactory f;
    return f;
}

// A code names its file only when it is a plain file name.
QString fileBase(const std::string& code) {
    const QString c = model::cp932::toQString(code).trimmed();
    const bool plain =
        !c.isEmpty() && !c.startsWith(u'.') && std::none_of(c.begin(), c.end(), [](QChar ch) {
            return ch.unicode() < 0x20 || ch == u'/' || ch == u'\\';
        });
    return plain ? c : QStringLiteral("card");
}

QString jobTitle(const std::string& code) {
    static int sequence = 0;
    QString ascii;
    for (char ch : code)
        if ((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'))
            ascii += QLatin1Char(ch);
    return QStringLiteral("mimosacard-%1%2-%3")
        .arg(ascii.isEmpty() ? QString() : ascii + u'-')
        .arg(QCoreApplication::applicationPid())
        .arg(++sequence);
}

// The file a run's PDF document is meant to get: the name typed in the print
// dialog, or in the export folder the card's code (a single card) or the
// day's date (a batch). PdfDocument never replaces a file of that name.
QString documentPath(const QPrinter& printer, const PrintJobInfo& info) {
    if (!printer.outputFileName().isEmpty())
        return printer.outputFileName();
    const QString folder = QString::fromStdString(
        model::WithTrailingSlash(model::cp932::toUtf8(model::State().settings.ExportPath)));
    const QString base =
        PrintRun::InBatch()
            ? QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("_cards")
            : fileBase(info.code);
    return folder + base + QStringLiteral(".pdf");
}

// A page of the PDF document a run would write, only to measure on: the
// document never begins, so no file is made.
struct UnbegunDocument {
    explicit UnbegunDocument(const QPageLayout& layout) : document(QString(), layout) {}
    PdfDocument document;
};

class PdfMeasureDevice final : private UnbegunDocument, public PainterDevice {
public:
    explicit PdfMeasureDevice(const QPageLayout& layout)
        : UnbegunDocument(layout), PainterDevice(document.paintDevice()) {}
    bool startJob() override { return false; }
    bool endJob() override { return false; }
};

std::unique_ptr<PrintDevice> realDevice(const PrintJobInfo& info) {
    QPrinter& printer = CurrentPrinter();
    if (printer.outputFormat() == QPrinter::PdfFormat || !PrintRun::PrinterAvailable()) {
        if (info.measureOnly)
            return std::make_unique<PdfMeasureDevice>(PdfPageLayout());
        return std::make_unique<PdfPageDevice>(
            PrintRun::Document(documentPath(printer, info), PdfPageLayout()));
    }
    return std::make_unique<QPrinterDevice>(printer,
                                            info.measureOnly ? QString() : jobTitle(info.code));
}

} // namespace

void SetPrintDeviceFactory(PrintDeviceFactory f) {
    factory() = std::move(f);
}

std::unique_ptr<PrintDevice> CreatePrintDevice(const PrintJobInfo& info) {
    return factory() ? factory()(info) : realDevice(info);
}

} // namespace mimosa::card
