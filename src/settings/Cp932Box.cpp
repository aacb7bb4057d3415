/*
 * Passes text through CP932 and back, so that a box shows what will be stored. KeepCp932Form does
 * this on the textEdited signal, which setText does not emit, so the correction made in the
 * handler does not call it again.
 */
#include "settings/Cp932Box.h"

#include "model/Cp932Qt.h"

#include <QLineEdit>

namespace mimosa::settings {

QString Cp932Form(const QString& text, bool quotesToFullWidth) {
    QString out = model::cp932::toQString(model::cp932::fromQString(text));
    if (quotesToFullWidth)
        out.replace(QLatin1Char('"'), QStringLiteral("”"));
    return out;
}

void KeepCp932Form(QLineEdit* box, bool quotesToFullWidth) {
    QObject::connect(box, &QLineEdit::textEdited, box,
                     [box, quotesToFullWidth](const QString& text) {
                         const QString kept = Cp932Form(text, quotesToFullWidth);
                         if (kept == text)
                             return;
                         // The text left of the cursor is converted by itself to find the new
                         // position, as a replacement can change the length.
                         const int cursor = static_cast<int>(
                             Cp932Form(text.left(box->cursorPosition()), quotesToFullWidth).size());
                         box->setText(kept);
                         box->setCursorPosition(cursor);
                     });
}

} // namespace mimosa::settings
