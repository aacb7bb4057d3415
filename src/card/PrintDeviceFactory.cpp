#include "card/PrintDeviceFactory.h"

#include "card/PrintRun.h"
#include "card/Printer.h"
#include "card/QPrinterDevice.h"
#include "model/AppState.h"
#include "model/Cp932Qt.h"

#include <QCoreApplication>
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

std::unique_ptr<PrintDevice> realDevice(const PrintJobInfo& info) {
    QPrinter& printer = CurrentPrinter();
    if (printer.outputFormat() == QPrinter::PdfFormat || !PrintRun::PrinterAvailable()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        if (info.measureOnly)
            return std::make_unique<QPrinterDevice>(printer, QString());
        const QString folder = QString::fromStdString(
            model::WithTrailingSlash(model::cp932::toUtf8(model::State().settings.ExportPath)));
        printer.setOutputFileName(PrintRun::ReserveFileName(folder, fileBase(info.code)));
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
