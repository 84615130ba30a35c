#include "key_filter.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

namespace corvalen {
namespace {

class KeyRuleFilter : public QObject {
 public:
  KeyRuleFilter(QWidget* box, const KeyRule& rule, KeyFilterOptions options)
      : QObject(box), rule_(rule), options_(std::move(options)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    if (text.isEmpty()) return false;
    const char32_t ch = text.at(0).unicode();
    // Only Backspace and the printable characters are judged; with Ctrl or
    // Alt held the key is a shortcut, not a character.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    if (ch != kBackspace && ch < 0x20) return false;
    if (ch == 0x7f) return false;

    auto* widget = qobject_cast<QWidget*>(watched);
    QLineEdit* edit = qobject_cast<QLineEdit*>(widget);
    if (!edit) {
      if (auto* combo = qobject_cast<QComboBox*>(widget)) edit = combo->lineEdit();
    }
    const QString boxText = edit ? edit->text() : QString();
    const bool whole = edit && !boxText.isEmpty() && edit->selectedText().size() == boxText.size();
    KeyAction action = JudgeKey(rule_, ch, boxText.toStdString(), whole, edit && edit->isReadOnly());
    // The minus move makes the text one longer.
    if (action == KeyAction::MinusToFront && options_.maxLength > 0 && boxText.size() >= options_.maxLength)
      action = KeyAction::Drop;
    switch (action) {
      case KeyAction::Accept:
        break;
      case KeyAction::Drop:
        Beep();
        break;
      case KeyAction::BeepAndAccept:
        Beep();
        break;
      case KeyAction::DropWithMessage:
        Beep();
        ShowMessage(widget, QString::fromUtf8(OnlyOneMessage(ch).data(), static_cast<int>(OnlyOneMessage(ch).size())),
                    options_.messageIcon);
        break;
      case KeyAction::MinusToFront:
        if (edit) {
          edit->setText(QStringLiteral("-") + boxText);
          edit->setCursorPosition(edit->text().size());
        }
        Beep();
        break;
    }
    if (options_.afterKey) options_.afterKey(action);
    return action != KeyAction::Accept && action != KeyAction::BeepAndAccept;
  }

 private:
  KeyRule rule_;
  KeyFilterOptions options_;
};

// What a line edit takes as a whole: at most its longest text, and with
// pasteAsTyped only what typing could have made.
class TypedTextValidator : public QValidator {
 public:
  TypedTextValidator(QObject* parent, const KeyRule& rule, int maxLength, bool asTyped)
      : QValidator(parent), rule_(rule), maxLength_(maxLength), asTyped_(asTyped) {}

  State validate(QString& input, int&) const override {
    if (maxLength_ > 0 && input.size() > maxLength_) return Invalid;
    if (asTyped_ && !CouldBeTyped(rule_, input.toStdString())) return Invalid;
    return Acceptable;
  }

 private:
  KeyRule rule_;
  int maxLength_;
  bool asTyped_;
};

}  // namespace

void InstallKeyRule(QWidget* box, const KeyRule& rule, KeyFilterOptions options) {
  if (auto* edit = qobject_cast<QLineEdit*>(box); edit && (options.maxLength > 0 || options.pasteAsTyped)) {
    edit->setValidator(new TypedTextValidator(edit, rule, options.maxLength, options.pasteAsTyped));
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [] { Beep(); });
  }
  box->installEventFilter(new KeyRuleFilter(box, rule, std::move(options)));
}

}  // namespace corvalen
