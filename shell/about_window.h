// The About window: the program's name and version and four links.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace corvalen {

// The four addresses, kept in the user's settings so that they can be
// changed there.
struct AboutAddresses {
  QString makerWebSite;
  QString productPage;
  QString makerMail;
  QString supportMail;
};
AboutAddresses LoadAboutAddresses();

class Form7 : public QDialog {
  Q_OBJECT

 public:
  explicit Form7(QWidget* parent = nullptr);

  // The target a link label opens.
  QString LinkTarget(const QString& labelName) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OpenLink(QLabel* label);

  QLabel* label4_;
  QLabel* label1_;
  QLabel* label6_;
  QLabel* label5_;
  QLabel* label2_;
  QLabel* label3_;
  QPushButton* command1_;
};

// Shows the About window modal over `parent`.
void ShowAbout(QWidget* parent);

}  // namespace corvalen
