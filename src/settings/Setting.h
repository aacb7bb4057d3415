#pragma once
// The settings dialog "システム設定": card fonts and italics, backgrounds,
// magnification, margins, company name, export folder and contact address,
// with a preview of the chosen font or background.
#include "model/Settings.h"
#include "settings/SettingsInput.h"

#include <QDialog>
#include <QStringList>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace mimosa::entry {
class EntryLineEdit;
}

namespace mimosa::settings {

class PreviewPanel;

class Setting : public QDialog {
    Q_OBJECT
public:
    // Offers the installed faces.
    explicit Setting(QWidget* parent = nullptr);
    // Offers the given faces, in the order a system would list them.
    Setting(QWidget* parent, const QStringList& families);

    // The sample text in the face and italic of a font group.
    void PreviewFont(int group);
    // The picture of a kind's background, filling the preview.
    void PreviewBackground(int kind);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setUp(const QStringList* families);
    void buildWindow();
    void load(const QStringList* families);
    void connectPreviews();
    void onOk();
    SettingsInput readBoxes() const;
    QWidget* controlOf(Control control, int index) const;

    std::array<QComboBox*, model::FontGroupCount> m_fontBoxes{};   // Combo1
    std::array<QCheckBox*, model::FontGroupCount> m_italicBoxes{}; // Check3D1
    std::array<QComboBox*, model::KindCount> m_backgroundBoxes{};  // Combo2
    entry::EntryLineEdit* m_scaleBox = nullptr;                    // Text1
    entry::EntryLineEdit* m_topBox = nullptr;                      // Text2
    entry::EntryLineEdit* m_leftBox = nullptr;                     // Text3
    entry::EntryLineEdit* m_companyBox = nullptr;                  // Text4
    entry::EntryLineEdit* m_exportBox = nullptr;                   // Text5
    entry::EntryLineEdit* m_mailBox = nullptr;                     // Text6
    entry::EntryLineEdit* m_pageTitleBox = nullptr;                // Text7
    entry::EntryLineEdit* m_transactionBox = nullptr;              // Text8
    QPushButton* m_cancelButton = nullptr;                         // Command3D2
    QPushButton* m_okButton = nullptr;                             // Command3D1
    PreviewPanel* m_panel = nullptr;                               // Panel3D1
    QLabel* m_image = nullptr;                                     // Image1
};

} // namespace mimosa::settings
