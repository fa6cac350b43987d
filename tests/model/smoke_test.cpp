// The test harness itself: the application object exists and the home is private.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

TEST(Harness, RunsWithApplicationAndPrivateHome)
{
    ASSERT_NE(QApplication::instance(), nullptr);
    EXPECT_TRUE(QStandardPaths::writableLocation(QStandardPaths::HomeLocation).contains("tarnika-test-"));
}
