#pragma once
// プリンタ設定 without a printer: the paper of the PDF output. The platform's
// page setup refuses to work without a printer, so this small dialog of ours
// offers the paper size and its orientation, and tells whether the card fits
// at the current magnification and margins. ＯＫ makes the choice the page
// of every later PDF document of the run (Printer.h, PdfPageLayout);
// ｷｬﾝｾﾙ and Escape leave the page as it was.
#include <QDialog>
#include <QPageLayout>

class QComboBox;
class QLabel;
class QRadioButton;

namespace mimosa::card {

class PdfPageSetup : public QDialog {
    Q_OBJECT
public:
    // Shows the current PDF page.
    explicit PdfPageSetup(QWidget* parent = nullptr);

    // The page as chosen in the window.
    QPageLayout chosenLayout() const;

    void accept() override;

private:
    void showFit();

    QComboBox* m_paper = nullptr;
    QRadioButton* m_portrait = nullptr;
    QRadioButton* m_landscape = nullptr;
    QLabel* m_card = nullptr;
    QLabel* m_fit = nullptr;
};

// Opens the dialog modally over parent.
void ShowPdfPageSetup(QWidget* parent);

} // namespace mimosa::card
