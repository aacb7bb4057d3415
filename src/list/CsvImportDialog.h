#pragma once
// What CSV取込 would do, shown before anything changes: rows read, new
// properties and how many of them fit, properties the list already holds
// (replace or skip), refused rows with their lines (the first 100 here, all of
// them in a report that can be saved), and the columns not taken.
#include "list/CsvImport.h"

#include <QDialog>

class QRadioButton;

namespace mimosa::list {

class CsvImportDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int ShownProblems = 100;

    // fileName: the file as the user chose it; freeSlots: room for new ones.
    CsvImportDialog(const CsvImport& import, const QString& fileName, int freeSlots,
                    QWidget* parent = nullptr);

    // 置き換える (true) or 飛ばす.
    bool replaceExisting() const;

private:
    void saveReport();

    const CsvImport& m_import;
    QString m_fileName;
    QRadioButton* m_replace = nullptr;
};

} // namespace mimosa::list
