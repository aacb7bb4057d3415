/*
 * Centres a window on the full area of its screen, or of the primary screen when it has none.
 */
#include "app/Services.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace mimosa::app {

void CenterWindow(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = window->frameGeometry().size();
    // A second screen may start at left 1920: with width 1920 and a window of 300, x is 1920 + 810
    // = 2730.
    window->move(area.left() + (area.width() - size.width()) / 2,
                 area.top() + (area.height() - size.height()) / 2);
}

void PlaySoundFile(std::string_view) {}
void ShowHelp() {}
void InstallHelpKey(QWidget*) {}
void ShowAbout() {}

} // namespace mimosa::app
