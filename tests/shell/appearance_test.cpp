// What the user sees: every caption, label and button text of the windows
// and dialogs whole in the fonts the set-up installs, every formula of the
// two triangle windows whole in its status pane, the window decorations the
// windows ask for, and message boxes with plain buttons.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QStatusBar>

#include "calculators/oblique_triangle/form2.h"
#include "calculators/oblique_triangle/oblique_formulas.h"
#include "calculators/right_triangle/form1.h"
#include "calculators/right_triangle/right_formulas.h"
#include "shell/about_window.h"
#include "shell/main_menu.h"
#include "shell/platform/messages.h"
#include "tests/shell/shell_support.h"
#include "tests/support/test_env.h"
#include "tests/support/window_driver.h"

namespace corvalen::test {
namespace {

TEST(WholeTexts, MainMenuAboutAndEveryCalculatorWindow) {
  Form11* menu = StartMainMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(CutTexts(menu), QStringList());
  WithModal([&] { QTest::mouseClick(Child<QPushButton>(menu, QStringLiteral("Command9")), Qt::LeftButton); },
            [](QWidget* about) {
              EXPECT_EQ(CutTexts(about), QStringList());
              Click(about, "Command1");
            });
  for (const char* name : {"Form1", "Form2", "Form8", "Form12", "Form16", "Form19"}) {
    SCOPED_TRACE(name);
    QWidget* window = Windows::Instance().Show(QString::fromLatin1(name));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(CutTexts(window, {QStringLiteral("Check3")}), QStringList());
  }
}

TEST(WholeTexts, TheDialogsOfTheTriangleWindows) {
  auto wholeThenCancel = [](QWidget* dialog) {
    EXPECT_EQ(CutTexts(dialog), QStringList()) << dialog->objectName().toStdString();
    Click(dialog, "Command2");
  };
  auto* form1 = ShowWindow<Form1>("Form1");
  Choose(form1, "Combo1", QStringLiteral("Angle B and side c"));
  WithModal([&] { Find<QCheckBox>(form1, "Check1")->setChecked(true); }, wholeThenCancel);
  WithModal([&] { Trigger(form1, "RN"); }, wholeThenCancel);
  auto* form2 = ShowWindow<Form2>("Form2");
  Choose(form2, "Combo1", QStringLiteral("Angle A, Angle B, side a"));
  WithModal([&] { Find<QCheckBox>(form2, "Check1")->setChecked(true); }, wholeThenCancel);
  WithModal([&] { Trigger(form2, "RNO"); }, wholeThenCancel);
}

// Each formula the window can show, put into its pane after a calculation;
// the area, height and perimeter panes keep their widths meanwhile.
void EachFormulaFits(CalcWindow* window, const char* formulaPane, const QStringList& valuePanes,
                     const QStringList& formulas) {
  auto* pane = Find<QLabel>(window, formulaPane);
  ASSERT_NE(pane, nullptr);
  QList<int> widths;
  for (const QString& name : valuePanes) widths << Find<QLabel>(window, name.toLatin1().constData())->width();
  for (const QString& formula : formulas) {
    if (formula.isEmpty()) continue;
    pane->setText(formula);
    pane->show();
    Settle();
    EXPECT_LE(pane->fontMetrics().horizontalAdvance(formula), pane->contentsRect().width()) << formula.toStdString();
    EXPECT_TRUE(window->rect().contains(pane->mapTo(window, pane->rect().bottomRight()))) << formula.toStdString();
  }
  for (qsizetype i = 0; i < valuePanes.size(); ++i)
    EXPECT_EQ(Find<QLabel>(window, valuePanes[i].toLatin1().constData())->width(), widths[i]);
}

TEST(WholeTexts, EveryFormulaOfTheRightTriangleWindow) {
  auto* form = ShowWindow<Form1>("Form1");
  Choose(form, "Combo1", QStringLiteral("Side c and side b"));
  Type(Box(form, "Text1"), QStringLiteral("12345.6789"));
  Type(Box(form, "Text2"), QStringLiteral("1234.5"));
  Click(form, "Command1");
  ASSERT_TRUE(form->ResultsShown());
  QStringList formulas;
  for (const RightCaseInfo& info : RightCases())
    for (RightQuantity q :
         {RightQuantity::C, RightQuantity::B, RightQuantity::A, RightQuantity::AngleB, RightQuantity::AngleA})
      formulas << QString::fromUtf8(RightFormula(info.id, q).data(), RightFormula(info.id, q).size());
  EachFormulaFits(form, "Panel3", {QStringLiteral("Panel1"), QStringLiteral("Panel2")}, formulas);
}

TEST(WholeTexts, EveryFormulaOfTheObliqueTriangleWindow) {
  auto* form = ShowWindow<Form2>("Form2");
  Choose(form, "Combo1", QStringLiteral("Angle A, Angle B, side a"));
  Type(Box(form, "Text1"), QStringLiteral("40"));
  Type(Box(form, "Text2"), QStringLiteral("60"));
  Type(Box(form, "Text3"), QStringLiteral("1234.5678"));
  Click(form, "Command1");
  ASSERT_TRUE(form->ResultsShown());
  // The mouse over a computed value shows its formula whole.
  QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(Box(form, "Text9"), &move);
  Settle();
  auto* pane = Find<QLabel>(form, "Panel4");
  ASSERT_TRUE(pane->isVisible());
  EXPECT_LE(pane->fontMetrics().horizontalAdvance(pane->text()), pane->contentsRect().width());

  QStringList formulas;
  for (const KnownCase& c : KnownCases())
    for (bool second : {false, true})
      for (const std::string& f : OblFormulaTexts(c, second)) formulas << QString::fromStdString(f);
  EachFormulaFits(form, "Panel4", {QStringLiteral("Panel1"), QStringLiteral("Panel2"), QStringLiteral("Panel3")},
                  formulas);
}

bool Has(QWidget* w, Qt::WindowType hint) { return w->windowFlags().testFlag(hint); }

TEST(WindowDecorations, FixedWindowsMinimiseAndDialogsOnlyClose) {
  for (const char* name : {"Form1", "Form2"}) {
    SCOPED_TRACE(name);
    QWidget* window = Windows::Instance().Show(QString::fromLatin1(name));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Has(window, Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(Has(window, Qt::WindowCloseButtonHint));
    EXPECT_FALSE(Has(window, Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(Has(window, Qt::CustomizeWindowHint));
  }
  auto dialogOnlyCloses = [](QWidget* dialog) {
    EXPECT_TRUE(Has(dialog, Qt::CustomizeWindowHint)) << dialog->objectName().toStdString();
    EXPECT_TRUE(Has(dialog, Qt::WindowCloseButtonHint)) << dialog->objectName().toStdString();
    EXPECT_FALSE(Has(dialog, Qt::WindowMinimizeButtonHint)) << dialog->objectName().toStdString();
    EXPECT_FALSE(Has(dialog, Qt::WindowMaximizeButtonHint)) << dialog->objectName().toStdString();
    dialog->close();
  };
  auto* form1 = Windows::Instance().Get<Form1>(QStringLiteral("Form1"));
  Choose(form1, "Combo1", QStringLiteral("Angle B and side c"));
  WithModal([&] { Find<QCheckBox>(form1, "Check1")->setChecked(true); }, dialogOnlyCloses);
  WithModal([&] { Trigger(form1, "RN"); }, dialogOnlyCloses);
  auto* form2 = Windows::Instance().Get<Form2>(QStringLiteral("Form2"));
  Choose(form2, "Combo1", QStringLiteral("Angle A, Angle B, side a"));
  WithModal([&] { Find<QCheckBox>(form2, "Check1")->setChecked(true); }, dialogOnlyCloses);
  WithModal([&] { Trigger(form2, "RNO"); }, dialogOnlyCloses);
  // The About window: neither minimise nor maximise.
  WithModal([&] { Trigger(form2, "About"); },
            [](QWidget* about) {
              EXPECT_EQ(about->objectName(), QStringLiteral("Form7"));
              EXPECT_TRUE(Has(about, Qt::CustomizeWindowHint));
              EXPECT_FALSE(Has(about, Qt::WindowMinimizeButtonHint));
              EXPECT_FALSE(Has(about, Qt::WindowMaximizeButtonHint));
              Click(about, "Command1");
            });
}

// A style that puts its icons on the buttons of dialogs, as some desktops do.
class IconButtonsStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

TEST(MessageBoxes, ButtonsShowNoIconsAndTheMessageKeepsItsIcon) {
  const QString styleName = QApplication::style()->name();
  QApplication::setStyle(new IconButtonsStyle(styleName));
  SetMessageSeam(nullptr);
  bool shown = false;
  WithModal([] { ShowMessage(nullptr, QStringLiteral("Keep this?"), MsgIcon::Exclamation, MsgButtons::OkCancel); },
            [&](QWidget* dialog) {
              auto* box = qobject_cast<QMessageBox*>(dialog);
              ASSERT_NE(box, nullptr);
              shown = true;
              EXPECT_EQ(box->windowTitle(), QStringLiteral("Corvalen"));
              EXPECT_EQ(box->icon(), QMessageBox::Warning);
              ASSERT_EQ(box->buttons().size(), 2);
              for (QAbstractButton* button : box->buttons()) EXPECT_TRUE(button->icon().isNull());
              box->button(QMessageBox::Cancel)->click();
            });
  SetMessageSeam(&Messages());
  QApplication::setStyle(styleName);
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace corvalen::test
