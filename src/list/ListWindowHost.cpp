#include "list/ListWindowHost.h"

#include "list/BukkenList.h"

#include <QWindow>

namespace mimosa::list {

namespace {
// Not owned by any other window, and never destroyed after the application:
// UnloadListWindow ends it.
BukkenList* g_window = nullptr;
} // namespace

void LoadListWindow() {
    if (!g_window)
        g_window = new BukkenList();
}

void ShowListWindow(QWidget* parent) {
    LoadListWindow();
    BukkenList* w = g_window;
    if (parent && parent->window()->windowHandle()) {
        w->winId();
        if (QWindow* handle = w->windowHandle())
            handle->setTransientParent(parent->window()->windowHandle());
    }
    w->exec();
    // The close box unloads it; the next showing loads it afresh.
    if (w->isUnloaded()) {
        g_window = nullptr;
        delete w;
    }
}

void UnloadListWindow() {
    if (g_window) {
        delete g_window;
        g_window = nullptr;
    }
}

} // namespace mimosa::list
