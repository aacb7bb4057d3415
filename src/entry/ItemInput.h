#pragma once
// The entry form: one property entered (CurrentIndex == RecordCount) or
// changed (CurrentIndex < RecordCount). 登録 writes PropertyList at
// CurrentIndex; ｷｬﾝｾﾙ, Esc and the close box set CurrentIndex to -1.
#include "card/ComposeCard.h"
#include "entry/EntryRules.h"
#include "model/BukkenRecord.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class QComboBox;
class QPushButton;

namespace mimosa::entry {

class EntryLineEdit;
class EntryTextEdit;

// The card output the form calls for ｲﾒｰｼﾞ表示 (Preview) and 印刷 (Print).
using CardComposer = std::function<void(card::CardMode mode, const model::BukkenRecord&)>;

// Replaces card::ComposeCard for the forms opened afterwards; an empty
// function restores it.
void SetCardComposer(CardComposer composer);

class ItemInput : public QDialog {
    Q_OBJECT
public:
    explicit ItemInput(QWidget* parent = nullptr);

    bool addMode() const { return m_addMode; }

    void ShowRecord(const model::BukkenRecord& record);
    // Every field but Reserved, from the boxes as they stand.
    void ReadRecord(model::BukkenRecord& record) const;
    // Normalises every box (CheckEntry); false, after its message and with
    // the focus on the box at fault, when a number does not fit its field or,
    // with requireCode, the code is empty.
    bool ValidateEntry(bool requireCode);

public slots:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    std::string textOf(EntryField field) const;
    void setTextOf(EntryField field, const std::string& bytes);
    EntryBoxes readBoxes() const;
    void updateFeeEnabled();
    void updateParkingEnabled();

    void recallDefault();   // ﾃﾞﾌｫﾙﾄ呼出
    void registerDefault(); // ﾃﾞﾌｫﾙﾄ登録
    void preview();         // ｲﾒｰｼﾞ表示
    void print();           // 印刷
    void save();            // 登録
    // False when the code is another property's too and the user keeps the
    // form to change it.
    bool codeMayBeShared();

    bool m_addMode = false;
    // The list fields as ShowRecord was given them.
    std::int16_t m_shownKind = 0;
    std::int16_t m_shownFeeKind = 0;
    std::int16_t m_shownParkingKind = 0;

    EntryLineEdit* m_code = nullptr;         // Text17
    QComboBox* m_kind = nullptr;             // Combo1
    EntryLineEdit* m_buildingName = nullptr; // Text1
    EntryLineEdit* m_roomNo = nullptr;       // Text2
    EntryLineEdit* m_layout = nullptr;       // Text3
    EntryLineEdit* m_rent = nullptr;         // Text4
    EntryLineEdit* m_deposit = nullptr;      // Text6
    EntryLineEdit* m_keyMoney = nullptr;     // Text7
    QComboBox* m_feeKind = nullptr;          // Combo2
    EntryLineEdit* m_feeAmount = nullptr;    // Text5
    QComboBox* m_parkingKind = nullptr;      // Combo3
    EntryLineEdit* m_parkingFee = nullptr;   // Text8
    EntryLineEdit* m_railLine = nullptr;     // Text9
    EntryLineEdit* m_station = nullptr;      // Text10
    EntryLineEdit* m_busStop = nullptr;      // Text15
    EntryLineEdit* m_busMinutes = nullptr;   // Text16
    EntryLineEdit* m_walkMinutes = nullptr;  // Text11
    EntryTextEdit* m_address = nullptr;      // Text12
    EntryTextEdit* m_facilities = nullptr;   // Text14
    EntryTextEdit* m_remarks = nullptr;      // Text13
    // The same controls by field.
    std::array<QWidget*, EntryFieldCount> m_fields{};
};

} // namespace mimosa::entry
