#pragma once
// What a PDF holds, as poppler's tools read it: pdfinfo's lines, the text of
// a page, a page as a picture.
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace mimosa::test {

// The program's standard output; empty when it did not finish in a minute.
inline QString RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(60000) ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

// A line of pdfinfo's report: "Pages", "Page size"…; empty when it has none.
inline QString PdfInfo(const QString& pdf, const char* item) {
    const QRegularExpression line(QStringLiteral("^%1:\\s+(.*)$").arg(QLatin1String(item)),
                                  QRegularExpression::MultilineOption);
    return line.match(RunTool(QStringLiteral("pdfinfo"), {pdf})).captured(1).trimmed();
}

inline int PdfPages(const QString& pdf) {
    bool ok = false;
    const int n = PdfInfo(pdf, "Pages").toInt(&ok);
    return ok ? n : -1;
}

// The text of one page (pages count from 1); with bbox, every word with its
// box in points.
inline QString PdfPageText(const QString& pdf, int page, bool bbox = false) {
    const QString n = QString::number(page);
    QStringList args{QStringLiteral("-f"), n, QStringLiteral("-l"), n};
    if (bbox)
        args << QStringLiteral("-bbox");
    return RunTool(QStringLiteral("pdftotext"), args << pdf << QStringLiteral("-"));
}

// One page at 100 dpi, rendered to prefix + ".png".
inline QImage PdfPageImage(const QString& pdf, int page, const QString& prefix) {
    const QString n = QString::number(page);
    RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"), n,
             QStringLiteral("-l"), n, QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf,
             prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

} // namespace mimosa::test
