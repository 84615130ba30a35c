#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "shell/main_menu.h"
#include "shell/program_state.h"
#include "tests/support/test_env.h"

namespace corvalen {
namespace {

TEST(StartUp, ShowsTheMainMenu) {
  ASSERT_TRUE(StartUp());
  Form* menu = Windows::Instance().Loaded(QStringLiteral("Form11"));
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->isVisible());
  EXPECT_EQ(menu->windowTitle(), QStringLiteral("Corvalen 3.0.5- Menu"));
  EXPECT_TRUE(test::Messages().shown.isEmpty());
  EXPECT_EQ(test::Messages().beeps, 0);
}

}  // namespace
}  // namespace corvalen
