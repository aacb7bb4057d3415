#pragma once
// Text boxes whose text is kept in CP932: what the code page cannot hold
// becomes "？" as it is typed, and optionally " becomes ”.
#include <QString>

class QLineEdit;

namespace mimosa::settings {

// The text as it will be stored, back as QString.
QString Cp932Form(const QString& text, bool quotesToFullWidth);

void KeepCp932Form(QLineEdit* box, bool quotesToFullWidth);

} // namespace mimosa::settings
