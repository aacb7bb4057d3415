/*
 * Registers a responder that records each message box and then picks its answer: OK boxes close,
 * questions use the script and then the fallback.
 */
#include "support/MessageAnswerer.h"

namespace mimosa::test {

MessageAnswerer::MessageAnswerer(std::optional<ui::Answer> fallback) : m_fallback(fallback) {
    // The responder holds this, so the destructor has to unregister it.
    ui::SetMessageResponder([this](const ui::MessageRecord& box) {
        seen << box;
        // Returning here keeps OK boxes from using up scripted answers.
        if (box.buttons == ui::Buttons::Ok)
            return ui::Answer::Ok;
        if (m_script.empty()) {
            ++unscripted;
            return m_fallback.value_or(box.defaultButton);
        }
        const ui::Answer a = m_script.front();
        m_script.pop_front();
        return a;
    });
}

MessageAnswerer::~MessageAnswerer() {
    ui::SetMessageResponder({});
}

// The fallback stays in force.
void MessageAnswerer::clear() {
    seen.clear();
    m_script.clear();
    unscripted = 0;
}

QStringList MessageAnswerer::texts() const {
    QStringList t;
    for (const ui::MessageRecord& box : seen)
        t << box.text;
    return t;
}

} // namespace mimosa::test
