/*
 * Keeps the one Hooks object, created empty on first use.
 */
#include "model/Hooks.h"

namespace mimosa::model {

Hooks& GetHooks() {
    static Hooks hooks;
    return hooks;
}

} // namespace mimosa::model
