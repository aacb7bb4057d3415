#pragma once
class QWidget;

namespace mimosa::entry {

// Opens the entry form modally on slot State().CurrentIndex (RecordCount for
// a new property). On 登録 the slot holds the property; on cancel (or the
// close box) CurrentIndex is -1.
void OpenItemInput(QWidget* parent);

} // namespace mimosa::entry
