#pragma once
// The file choices of CSV書出 and CSV取込, and a seam for tests: with a
// chooser set, no file dialog opens.
#include "list/CsvFile.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace mimosa::list {

enum class CsvFileUse {
    ExportCsv, // a CSV to write; the dialog also chooses its encoding
    ImportCsv, // a CSV to read
    Report,    // the text file of an import report
};

struct CsvFileChoice {
    QString path;
    CsvEncoding encoding = CsvEncoding::Cp932; // ExportCsv only
};

// suggested: a file name (ExportCsv, Report) or a folder (ImportCsv).
using CsvFileChooser =
    std::function<std::optional<CsvFileChoice>(CsvFileUse use, const QString& suggested)>;

// An empty function restores the file dialogs.
void SetCsvFileChooser(CsvFileChooser chooser);

std::optional<CsvFileChoice> ChooseCsvFile(QWidget* parent, CsvFileUse use,
                                           const QString& suggested);

// Whether path names anything yet (a dangling link counts), and, if so, the
// user agreed to replace it.
bool MayReplace(const QString& path);

} // namespace mimosa::list
