#pragma once
// The main window "ミモザカード": the small menu from which the user reaches
// the property list, the printer setup, the settings dialog, help and about.
#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace mimosa::app {

class MainWindow : public QDialog {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    // True when the program can draw all five card faces: each is installed,
    // or is a designed face whose metric twin is.
    static bool FontsUsable();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onItemInput();    // Command1 "項目入力＆印刷"
    void onPrinterSetup(); // Command4 "プリンタ設定"

    QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption,
                            const QRect& geometry, const QColor& captionColour);

    QFrame* m_panel = nullptr;
    QLabel* m_image = nullptr;
};

} // namespace mimosa::app
