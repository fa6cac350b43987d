// Windows that open over the main window are centred on the screen it is on, wherever the main window
// stands at that moment (at start-up the window manager may not have placed it yet).

#include "ui/Aplikacja.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QVBoxLayout>

TEST(WindowCentre, OnTheScreenWhereverTheMainWindowStands)
{
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    QMainWindow main;
    main.resize(300, 200);
    main.move(free.right() - 320, free.bottom() - 220); // its first place: the bottom right corner
    main.show();

    QDialog sized(&main);
    sized.resize(400, 300);
    WysrodkujOkno(&sized, &main);
    sized.show();
    EXPECT_LE(std::abs(sized.frameGeometry().center().x() - free.center().x()), 1);
    EXPECT_LE(std::abs(sized.frameGeometry().center().y() - free.center().y()), 1);

    // A window not given a size shows at its size hint: centred at that size.
    QDialog hinted(&main);
    auto* layout = new QVBoxLayout(&hinted);
    auto* label = new QLabel(QStringLiteral("Okno bez ustalonego rozmiaru"), &hinted);
    label->setMinimumSize(250, 150);
    layout->addWidget(label);
    WysrodkujOkno(&hinted, &main);
    hinted.show();
    EXPECT_LE(std::abs(hinted.frameGeometry().center().x() - free.center().x()), 1);
    EXPECT_LE(std::abs(hinted.frameGeometry().center().y() - free.center().y()), 1);

    // A window larger than the screen keeps its top left corner on it.
    QDialog large(&main);
    large.resize(free.width() + 200, 100);
    WysrodkujOkno(&large, &main);
    EXPECT_EQ(large.pos().x(), free.left());
}
