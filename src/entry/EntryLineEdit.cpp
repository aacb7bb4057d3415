/*
 * Keeps a single-line box within its byte limit by correcting each edit in a validator instead of
 * rejecting it. The validator compares the new text with m_previous, which textChanged refreshes
 * after each change, and m_setting lets program text through whole. setBytes() remembers the
 * record bytes beside the text shown for them, and bytes() chooses between the two.
 */
#include "entry/EntryLineEdit.h"

#include <QKeyEvent>
#include <QValidator>

namespace mimosa::entry {

namespace {

// Sees every change of the box's text before it shows: finds what was
// inserted (the text between the unchanged head and the unchanged tail behind
// the cursor) and lets in only what AdmitText admits.
class AdmitValidator final : public QValidator {
public:
    explicit AdmitValidator(EntryLineEdit* box) : QValidator(box), m_box(box) {}

    State validate(QString& input, int& pos) const override {
        if (m_box->settingText())
            return Acceptable;
        const QString& old = m_box->previousText();
        if (input == old)
            return Acceptable;
        qsizetype tail = std::clamp<qsizetype>(input.size() - pos, 0, old.size());
        while (tail > 0 && !old.endsWith(QStringView(input).right(tail)))
            --tail;
        // Head and tail must not overlap in either text. Typing a second "a" into "aa" gives "aaa"
        // with the cursor at 2: tail 1, head at most 1, so one character is inserted; a head of 2
        // would look like a deletion.
        const qsizetype maxHead = std::min(input.size(), old.size()) - tail;
        qsizetype head = 0;
        while (head < maxHead && input[head] == old[head])
            ++head;
        const qsizetype insertedLength = input.size() - tail - head;
        if (insertedLength <= 0)
            return Acceptable; // only a deletion
        const QString inserted = input.mid(head, insertedLength);
        const QString rest = input.left(head) + input.right(tail);
        const int restCommas = std::min(int(rest.count(u',')), m_box->freeCommas());
        // ByteLength counts every comma, so the free ones are added back. With limit 7, two free
        // commas and "1,234" kept, the budget is 7 - 5 + 1 = 3, with one free comma left: "5678"
        // enters as "567".
        const int budget = m_box->byteLimit() - ByteLength(rest, m_box->kind()) + restCommas;
        const QString admitted =
            AdmitText(inserted, m_box->kind(), budget, m_box->freeCommas() - restCommas);
        if (admitted != inserted) {
            input = input.left(head) + admitted + input.right(tail);
            pos = static_cast<int>(head + admitted.size());
        }
        // Acceptable even after a cut: Invalid would make QLineEdit undo the whole edit, including
        // the part that fits.
        return Acceptable;
    }

private:
    EntryLineEdit* m_box;
};

} // namespace

EntryLineEdit::EntryLineEdit(int byteLimit, BoxKind kind, QWidget* parent)
    : QLineEdit(parent), m_byteLimit(byteLimit), m_kind(kind) {
    setValidator(new AdmitValidator(this));
    connect(this, &QLineEdit::textChanged, this, [this] { m_previous = text(); });
}

void EntryLineEdit::setBytes(std::string_view bytes) {
    m_original.assign(bytes);
    m_shown = ToBoxText(bytes, m_kind);
    m_setting = true;
    setText(m_shown);
    // Narrow boxes (敷, 礼) show the start of a value that does not fit.
    setCursorPosition(0);
    m_setting = false;
    // Read back from the box, so that bytes() compares with what it really holds.
    m_shown = text();
}

std::string EntryLineEdit::bytes() const {
    const QString now = text();
    // Also true when the user has edited the text back to what was shown.
    if (now == m_shown)
        return m_original;
    return FromBoxText(now, m_kind);
}

void EntryLineEdit::keyPressEvent(QKeyEvent* event) {
    const QString t = event->text();
    if (m_upperCaseKeys && t.size() == 1 && t[0] >= u'a' && t[0] <= u'z' &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        QKeyEvent upper(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                        event->nativeVirtualKey(), event->nativeModifiers(), t.toUpper(),
                        event->isAutoRepeat(), static_cast<quint16>(event->count()));
        QLineEdit::keyPressEvent(&upper);
        // The box saw only the copy; its accepted state decides whether the real event goes on to
        // the parent.
        event->setAccepted(upper.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace mimosa::entry
