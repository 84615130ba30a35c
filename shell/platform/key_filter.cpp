#include "key_filter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QVariant>
#include <algorithm>
#include <optional>
#include <string_view>

#include "shell/files/input_file.h"
#include "shell/platform/text_conversion.h"

namespace corvalen {
namespace {

// The property of a box that holds its rule for inserted text.
constexpr char kInsertedTextRule[] = "corvalenInsertedTextRule";

// What a box takes of inserted text. A box with a key rule takes the
// characters that typing would take where they go in, within its longest
// text; any box takes a text that results which its rule for whole texts
// takes, told whether the inserted text took the place of all the box held.
// A box whose window judges its keys takes inserted text only as typing its
// characters would write it. A child of the box, found through the box's
// property.
class InsertedTextRule : public QObject {
 public:
  using Takes = std::function<bool(const QString& result, bool wholeText)>;
  InsertedTextRule(QWidget* box, Takes takes, std::optional<KeyRule> keys = {},
                   std::function<bool()> holdsAngle = nullptr, int maxLength = 0,
                   std::function<bool(const QString&)> keeps = nullptr)
      : QObject(box),
        takes_(std::move(takes)),
        keys_(keys),
        holdsAngle_(std::move(holdsAngle)),
        maxLength_(maxLength),
        keeps_(std::move(keeps)) {
    box->setProperty(kInsertedTextRule, QVariant::fromValue(static_cast<QObject*>(this)));
  }
  InsertedTextRule(QWidget* box, KeyTyping typing) : QObject(box), typing_(std::move(typing)) {
    box->setProperty(kInsertedTextRule, QVariant::fromValue(static_cast<QObject*>(this)));
  }
  bool TakesResult(const QString& result, bool wholeText) const { return takes_ && takes_(result, wholeText); }
  // What typing the characters of `line` over those from `from` to `to` of
  // `text` gives; nothing when the keys refuse one of them, or the text
  // would grow past the longest the box takes.
  std::optional<TypedText> Typed(const QString& text, qsizetype from, qsizetype to, const QString& line) const {
    const std::u16string u16 = text.toStdU16String();
    const std::u16string keys = line.toStdU16String();
    std::optional<TypedText> typed;
    if (typing_) {
      typed = typing_(u16, static_cast<size_t>(from), static_cast<size_t>(to), keys);
    } else if (keys_) {
      typed = TypeKeys(*keys_, u16, static_cast<size_t>(from), static_cast<size_t>(to), keys);
    }
    if (typed && maxLength_ > 0 && typed->text.size() > static_cast<size_t>(maxLength_)) return std::nullopt;
    return typed;
  }
  // `line`, entered over the whole text or not, goes in only as its
  // characters typed would: a "-" where a typed "-" goes in front, and
  // anything into a box whose window judges its keys.
  bool OnlyAsTyped(const QString& line, bool wholeText) const {
    if (typing_) return true;
    return keys_ && EntersAsTyped(*keys_, S(line), wholeText, holdsAngle_ && holdsAngle_());
  }
  // `text` is one number as the program writes it for the box.
  bool IsNumber(const QString& text) const { return keys_ && IsWrittenText(*keys_, S(text), false); }
  // The window keeps `text` whole when it becomes the box's text.
  bool Keeps(const QString& text) const { return !keeps_ || keeps_(text); }

 private:
  Takes takes_;
  std::optional<KeyRule> keys_;
  KeyTyping typing_;
  std::function<bool()> holdsAngle_;
  int maxLength_ = 0;
  std::function<bool(const QString&)> keeps_;
};

// The line edit of a box: the box itself, or the line edit of an editable list.
QLineEdit* LineEditOf(QObject* box) {
  if (auto* edit = qobject_cast<QLineEdit*>(box)) return edit;
  if (auto* combo = qobject_cast<QComboBox*>(box)) return combo->lineEdit();
  return nullptr;
}

// The rule of a line edit, or of the list it belongs to; none for a box
// that takes any text.
const InsertedTextRule* RuleOf(const QLineEdit* edit) {
  const QObject* box = edit;
  if (auto* list = qobject_cast<QComboBox*>(edit->parent()); list && list->lineEdit() == edit) box = list;
  return dynamic_cast<InsertedTextRule*>(box->property(kInsertedTextRule).value<QObject*>());
}

// What of an entered text goes into the box: its first line, and in a box
// with a rule without the blanks around it (a copied value's sign place).
QString EnteredLine(QLineEdit* edit, const QString& text) {
  QString line = Q(FirstLine(S(text)));
  if (!RuleOf(edit)) return line;
  qsizetype from = 0, to = line.size();
  while (from < to && line.at(from) == QLatin1Char(' ')) ++from;
  while (to > from && line.at(to - 1) == QLatin1Char(' ')) --to;
  return line.mid(from, to - from);
}

// What entering a first line over the characters from `from` to `to` makes
// of a box that takes it: the box's text afterwards, and whether the line
// goes in there as it is or the box's text becomes what typing its
// characters there gives.
struct Entry {
  bool asTyped = false;
  QString text;  // the box's whole text afterwards
  qsizetype caret = 0;  // as typed: the caret afterwards
  bool minusMoved = false;
};

// True when typing could put each character of `line` into a line edit:
// what the line edit takes of a typed key (a printable character, a format
// character, one of private use, a pair of surrogates), so never a control
// character such as a tab or a bell.
bool TypingEnters(const QString& line) {
  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line.at(i);
    if (c.isHighSurrogate() && i + 1 < line.size() && line.at(i + 1).isLowSurrogate()) {
      ++i;
      continue;
    }
    if (!c.isPrint() && c.category() != QChar::Other_Format && c.category() != QChar::Other_PrivateUse) return false;
  }
  return true;
}

// What the box makes of `inserted` (a first line) over the characters from
// `from` to `to`; nothing when it refuses it. Every box, with a rule or
// without, refuses a character that typing can't enter, and a text longer
// than it holds (the line edit would cut it).
std::optional<Entry> EntryOf(QLineEdit* edit, qsizetype from, qsizetype to, const QString& inserted) {
  if (!TypingEnters(inserted)) return std::nullopt;
  const QString text = edit->text();
  QString result = text;
  result.replace(from, to - from, inserted);
  // Typed there, its characters make a text as long.
  if (result.size() > edit->maxLength()) return std::nullopt;
  const Entry asItIs{false, result};
  const InsertedTextRule* rule = RuleOf(edit);
  if (!rule) return asItIs;
  // Taking characters away is always allowed, as Backspace is.
  if (inserted.isEmpty()) return asItIs;
  const bool wholeText = from == 0 && to == text.size();
  const std::optional<TypedText> typed = rule->Typed(text, from, to, inserted);
  if (rule->OnlyAsTyped(inserted, wholeText)) {
    if (!typed) return std::nullopt;
    return Entry{true, QString::fromStdU16String(typed->text), static_cast<qsizetype>(typed->caret),
                 typed->minusMoved};
  }
  // The characters go in where typing them would: the text around them is
  // the box's own, whatever the program wrote there.
  if (typed) return asItIs;
  // Or the text that results is one the box takes whole.
  if (!rule->TakesResult(result, wholeText)) return std::nullopt;
  return asItIs;
}

// The window of the box keeps the text an entry gives it whole (no window
// reaction of its own puts it aside).
bool KeptWhole(QLineEdit* edit, const Entry& entry) {
  const InsertedTextRule* rule = RuleOf(edit);
  return !rule || rule->Keeps(entry.text);
}

// Ends the step of the box's undo that is being made, so that an entered
// text is one step of its own, as the line edit's own paste is: moving the
// caret ends a step, and it goes back with the selection as it was. In an
// empty box, where the caret can't move (and what Backspace took away
// would join the next step), clearing it ends the step and changes nothing.
void EndUndoStep(QLineEdit* edit) {
  const QSignalBlocker quiet(edit);
  const int length = static_cast<int>(edit->text().size());
  if (length == 0) {
    edit->clear();
    return;
  }
  const int caret = edit->cursorPosition();
  const int start = edit->selectionStart();
  const int selected = edit->selectionLength();
  edit->setCursorPosition(caret == 0 ? 1 : caret - 1);
  if (selected == 0) {
    edit->setCursorPosition(caret);
  } else if (caret == start) {
    edit->setSelection(start + selected, -selected);
  } else {
    edit->setSelection(start, selected);
  }
}

// Puts the text typing gave into the box, as one edit of the user's, with
// the beep of a "-" put in front.
void EnterAsTyped(QLineEdit* edit, const Entry& entry) {
  EndUndoStep(edit);
  edit->selectAll();
  edit->insert(entry.text);
  // Where the caret already stands, the selection the box's own change
  // handling made stays, as after typing.
  if (edit->cursorPosition() != entry.caret) edit->setCursorPosition(static_cast<int>(entry.caret));
  EndUndoStep(edit);
  if (entry.minusMoved) Beep();
}

// Inserts `line` over the selection at the caret as one step of the box's
// undo.
void InsertLine(QLineEdit* edit, const QString& line) {
  EndUndoStep(edit);
  edit->insert(line);
  EndUndoStep(edit);
}

// Selects the characters from `from` to `to` of the box, or puts its caret
// at `from`, where they are not so already. What watches the box's caret is
// not told: a box that shows a written text from its start while it has no
// focus would put the caret back there, and the text judged for this place
// would go in at another.
void PlaceEntry(QLineEdit* edit, qsizetype from, qsizetype to) {
  const bool placed = edit->hasSelectedText() ? edit->selectionStart() == from && edit->selectionEnd() == to
                                              : from == to && edit->cursorPosition() == from;
  if (placed) return;
  const QSignalBlocker quiet(edit);
  if (from == to) {
    edit->setCursorPosition(static_cast<int>(from));
  } else {
    edit->setSelection(static_cast<int>(from), static_cast<int>(to - from));
  }
}

// Enters `text` over the characters from `from` to `to`, as one step of the
// box's undo; nothing, with a beep, when the box refuses it there.
std::optional<Entry> EnterOver(QLineEdit* edit, qsizetype from, qsizetype to, const QString& text) {
  const QString line = EnteredLine(edit, text);
  const std::optional<Entry> entry = EntryOf(edit, from, to, line);
  if (!entry) {
    Beep();
  } else if (entry->asTyped) {
    EnterAsTyped(edit, *entry);
  } else if (!line.isEmpty() || from != to) {
    PlaceEntry(edit, from, to);
    InsertLine(edit, line);
  }
  return entry;
}

// Inserts over the selection at the caret, as the line edit's own paste
// does; false, with a beep, when the box refuses it.
bool InsertAtCaret(QLineEdit* edit, const QString& text) {
  const qsizetype from = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
  const qsizetype to = edit->hasSelectedText() ? edit->selectionEnd() : from;
  return EnterOver(edit, from, to, text).has_value();
}

// A key that a menu item of the window has: the window's command takes it.
bool WindowHasKey(QWidget* box, const QKeyEvent* key) {
  const QKeySequence pressed(key->keyCombination());
  for (const QAction* action : box->window()->findChildren<QAction*>())
    if (!action->shortcut().isEmpty() && action->shortcut() == pressed) return true;
  return false;
}

class TextEntryRule : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        return ModifiedKeyInAList(watched, static_cast<QKeyEvent*>(event)) ||
               PasteKey(watched, static_cast<QKeyEvent*>(event));
      case QEvent::MouseButtonPress:
        SelectionPress(watched, static_cast<QMouseEvent*>(event));
        return false;
      case QEvent::MouseButtonRelease:
        return SelectionPaste(watched, static_cast<QMouseEvent*>(event));
      case QEvent::ContextMenu:
        return ContextMenu(watched, static_cast<QContextMenuEvent*>(event));
      case QEvent::DragEnter:
      case QEvent::DragMove:
        return Hover(watched, static_cast<QDragMoveEvent*>(event));
      case QEvent::Drop:
        return Drop(watched, static_cast<QDropEvent*>(event));
      case QEvent::InputMethod:
        return InputMethod(watched, static_cast<QInputMethodEvent*>(event));
      default:
        return false;
    }
  }

 private:
  static QLineEdit* EditableLineEdit(QObject* box) {
    QLineEdit* edit = LineEditOf(box);
    return edit && !edit->isReadOnly() && edit->isEnabled() ? edit : nullptr;
  }

  // A key with Alt, AltGr or Meta held that reaches a list one chooses
  // from (no menu took it) would choose an item by its letter: it is
  // refused, with a beep, as the boxes refuse it. A list one types into
  // judges it by its rule.
  static bool ModifiedKeyInAList(QObject* watched, const QKeyEvent* key) {
    auto* list = qobject_cast<QComboBox*>(watched);
    if (!list || list->isEditable()) return false;
    if (!(key->modifiers() & (Qt::AltModifier | Qt::GroupSwitchModifier | Qt::MetaModifier))) return false;
    const QString typed = key->text();
    if (typed.isEmpty() || !typed.at(0).isPrint()) return false;
    Beep();
    return true;
  }

  // Ctrl+V, Shift+Insert and the other paste keys of the platform.
  static bool PasteKey(QObject* watched, QKeyEvent* key) {
    if (!key->matches(QKeySequence::Paste)) return false;
    QLineEdit* edit = EditableLineEdit(watched);
    if (!edit || WindowHasKey(edit, key)) return false;
    InsertAtCaret(edit, QGuiApplication::clipboard()->text(QClipboard::Clipboard));
    return true;
  }

  // The box and the place in its text where the middle button was pressed,
  // taken before the press moves the caret: a box that gets the focus then
  // selects its text, and one of a window that is not active puts the caret
  // back at the start of a text the program wrote.
  void SelectionPress(QObject* watched, const QMouseEvent* mouse) {
    if (mouse->button() != Qt::MiddleButton) return;
    auto* edit = qobject_cast<QLineEdit*>(watched);
    pressed_ = edit;
    if (edit) pressedAt_ = edit->cursorPositionAt(mouse->position().toPoint());
  }

  // The middle button pastes the X11 selection where it was pressed.
  bool SelectionPaste(QObject* watched, QMouseEvent* mouse) {
    if (mouse->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection()) return false;
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit || edit->isReadOnly() || !edit->isEnabled()) return false;
    const qsizetype place =
        std::min<qsizetype>(pressed_ == edit ? pressedAt_ : edit->cursorPositionAt(mouse->position().toPoint()),
                            edit->text().size());
    pressed_ = nullptr;
    EnterOver(edit, place, place, QGuiApplication::clipboard()->text(QClipboard::Selection));
    return true;
  }

  // The line edit's own menu, its Paste under the rule. An editable list
  // shows its line edit's menu itself.
  static bool ContextMenu(QObject* watched, QContextMenuEvent* event) {
    auto* box = qobject_cast<QWidget*>(watched);
    QLineEdit* edit = LineEditOf(watched);
    if (!box || !edit || box->contextMenuPolicy() != Qt::DefaultContextMenu) return false;
    QMenu* menu = edit->createStandardContextMenu();
    for (QAction* action : menu->actions()) {
      // The menu's Paste is the item that runs the line edit's own paste.
      const bool paste = QObject::disconnect(action, &QAction::triggered, edit, &QLineEdit::paste) ||
                         QObject::disconnect(action, SIGNAL(triggered()), edit, SLOT(paste()));
      if (!paste) continue;
      QObject::connect(action, &QAction::triggered, edit,
                       [edit] { InsertAtCaret(edit, QGuiApplication::clipboard()->text(QClipboard::Clipboard)); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    return true;
  }

  // The box that judges a dragged text: a line edit one types in, the text
  // plain, and not moved within the box itself (nothing new comes in then).
  static QLineEdit* DropTarget(QObject* watched, const QDropEvent* drop) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    const QMimeData* mime = drop->mimeData();
    if (!edit || edit->isReadOnly() || !mime || !mime->hasFormat(QStringLiteral("text/plain"))) return nullptr;
    if (drop->source() == edit && drop->dropAction() == Qt::MoveAction) return nullptr;
    return edit;
  }

  // What the box answers a dragged text at the place it would be dropped,
  // already while the drag hovers: the source learns the result from that
  // answer, and removes its text on a move. Refused where the box would
  // refuse it there, or where nothing of it would come in; a copy where
  // only part of it comes in (its first line, without the blanks around
  // it), or where the box's window puts the text it makes aside, and
  // refused then when the source can't leave its text; otherwise the action
  // the source proposes, a move included.
  static Qt::DropAction Answer(QLineEdit* edit, const QDropEvent* drop) {
    const QString text = drop->mimeData()->text();
    const QString line = EnteredLine(edit, text);
    const qsizetype at = edit->cursorPositionAt(drop->position().toPoint());
    const std::optional<Entry> entry = line.isEmpty() ? std::nullopt : EntryOf(edit, at, at, line);
    if (!entry) return Qt::IgnoreAction;
    if (line == text && KeptWhole(edit, *entry)) return drop->proposedAction();
    return drop->possibleActions() & Qt::CopyAction ? Qt::CopyAction : Qt::IgnoreAction;
  }

  // A drag over the box: the line edit shows the caret where the text would
  // go in (what watches its caret is not told, as for an entry's place), and
  // the box answers what the drop will do.
  bool Hover(QObject* watched, QDragMoveEvent* drag) {
    QLineEdit* edit = hovering_ ? nullptr : DropTarget(watched, drag);
    if (!edit) return false;
    hovering_ = true;
    {
      const QSignalBlocker quiet(edit);
      QCoreApplication::sendEvent(edit, drag);
    }
    hovering_ = false;
    const Qt::DropAction answer = Answer(edit, drag);
    if (answer == Qt::IgnoreAction) {
      drag->ignore();
    } else {
      drag->setDropAction(answer);
      drag->accept();
    }
    return true;
  }

  // A drop is a paste at the place it is dropped: judged as one, and one
  // step of the box's undo, with the answer given while hovering. The line
  // edit would insert the dragged text itself, past the rule and into the
  // step of what was typed before. The drop is answered, and so ended for
  // the source, before the text goes in: whatever the window then says of
  // its new text (a message box) keeps no drag waiting.
  static bool Drop(QObject* watched, QDropEvent* drop) {
    QLineEdit* edit = DropTarget(watched, drop);
    if (!edit) return false;
    const Qt::DropAction answer = Answer(edit, drop);
    if (answer == Qt::IgnoreAction) {
      // Refused while hovering: only a window system that drops it all the
      // same comes here.
      Beep();
      drop->ignore();
      return true;
    }
    const int at = edit->cursorPositionAt(drop->position().toPoint());
    const QString text = drop->mimeData()->text();
    drop->setDropAction(answer);
    drop->accept();
    QMetaObject::invokeMethod(
        edit,
        [edit, at, text] {
          const qsizetype place = std::min<qsizetype>(at, edit->text().size());
          EnterOver(edit, place, place, text);
        },
        Qt::QueuedConnection);
    return true;
  }

  // A text that an input method commits: its first line over the selection
  // (or the range the method replaces), when the box takes it.
  static bool InputMethod(QObject* watched, QInputMethodEvent* event) {
    const QString commit = event->commitString();
    if (commit.isEmpty()) return false;
    QLineEdit* edit = EditableLineEdit(watched);
    if (!edit) return false;
    const QString line = EnteredLine(edit, commit);
    qsizetype from = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    qsizetype to = edit->hasSelectedText() ? edit->selectionEnd() : from;
    if (!edit->hasSelectedText() && event->replacementLength() > 0) {
      from = std::clamp<qsizetype>(from + event->replacementStart(), 0, edit->text().size());
      to = std::min<qsizetype>(from + event->replacementLength(), edit->text().size());
    }
    const std::optional<Entry> entry = EntryOf(edit, from, to, line);
    const bool inserted = entry && !entry->asTyped;
    if (inserted && line.size() == commit.size()) return false;
    if (!entry) Beep();
    // The same event with what the box takes of the commit; with none of it
    // when it is refused or goes in as typed, and nothing of the text
    // replaced then.
    QInputMethodEvent kept(event->preeditString(), event->attributes());
    if (inserted) kept.setCommitString(line, event->replacementStart(), event->replacementLength());
    QCoreApplication::sendEvent(watched, &kept);
    if (entry && entry->asTyped) EnterAsTyped(edit, *entry);
    return true;
  }

  bool hovering_ = false;  // the line edit has the drag for itself
  QPointer<QLineEdit> pressed_;  // where the middle button was pressed last
  qsizetype pressedAt_ = 0;
};

class KeyRuleFilter : public QObject {
 public:
  KeyRuleFilter(QWidget* box, const KeyRule& rule, KeyFilterOptions options)
      : QObject(box), rule_(rule), options_(std::move(options)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QString typed = key->text();
    if (typed.isEmpty()) return false;
    char32_t ch = typed.at(0).unicode();
    // Only Backspace and the printable characters are judged. A key that
    // reaches the box with Alt, AltGr or Meta held was no shortcut of the
    // window, and the box would type its character: it is judged too. With
    // Ctrl alone (or Ctrl and Shift) the box types nothing.
    const Qt::KeyboardModifiers held = key->modifiers();
    if (held == Qt::ControlModifier || held == (Qt::ControlModifier | Qt::ShiftModifier)) return false;
    if (ch != kBackspace && ch < 0x20) return false;
    if (ch == 0x7f) return false;
    // The keypad's decimal key is the point, whatever the locale makes it
    // type: the program writes its numbers with ".".
    const bool keypadPoint = (key->modifiers() & Qt::KeypadModifier) && (ch == U',' || ch == U'.');
    if (keypadPoint) ch = U'.';

    auto* widget = qobject_cast<QWidget*>(watched);
    QLineEdit* edit = LineEditOf(widget);
    // Only what the rule needs of the text is read: the cost of a key does
    // not grow with the length of the text.
    const QString boxText = edit ? edit->text() : QString();
    const KeyTextFacts facts = KeyTextFactsFor(rule_, ch, boxText.isEmpty(), [&boxText](char c, long long from) {
      return static_cast<long long>(boxText.indexOf(QLatin1Char(c), static_cast<qsizetype>(from)));
    });
    const qsizetype selected = edit ? edit->selectionLength() : 0;
    const bool whole = !boxText.isEmpty() && selected == boxText.size();
    KeyAction action = JudgeKey(rule_, ch, facts, whole, edit && edit->isReadOnly());
    if (options_.maxLength > 0 && edit && !edit->isReadOnly()) {
      // The minus move makes the text one longer; so does a character typed
      // over no selection.
      const qsizetype longer = action == KeyAction::MinusToFront ? boxText.size() + 1
                               : ch == kBackspace                ? 0
                                                                 : boxText.size() - selected + 1;
      if ((action == KeyAction::Accept || action == KeyAction::MinusToFront) && longer > options_.maxLength)
        action = KeyAction::Drop;
    }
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
          edit->setCursorPosition(static_cast<int>(edit->text().size()));
        }
        Beep();
        break;
    }
    const bool passes = action == KeyAction::Accept || action == KeyAction::BeepAndAccept;
    // A keypad key that types another character than the point: the point
    // goes in in its place.
    if (passes && keypadPoint && typed != QStringLiteral(".") && edit && !edit->isReadOnly()) {
      edit->insert(QStringLiteral("."));
      if (options_.afterKey) options_.afterKey(action);
      return true;
    }
    if (options_.afterKey) options_.afterKey(action);
    return !passes;
  }

 private:
  KeyRule rule_;
  KeyFilterOptions options_;
};

}  // namespace

void InstallKeyRule(QWidget* box, const KeyRule& rule, KeyFilterOptions options) {
  const int maxLength = options.maxLength;
  new InsertedTextRule(
      box,
      [rule, maxLength, holdsAngle = options.holdsAngle](const QString& result, bool wholeText) {
        return (maxLength <= 0 || result.size() <= maxLength) &&
               TakesEnteredText(rule, S(result), holdsAngle && holdsAngle(), wholeText);
      },
      rule, options.holdsAngle, maxLength, options.keeps);
  box->installEventFilter(new KeyRuleFilter(box, rule, std::move(options)));
}

void InstallTypedTextRule(QLineEdit* box, KeyTyping typing) { new InsertedTextRule(box, std::move(typing)); }

void InstallTextEntryRule() {
  static TextEntryRule* rule = nullptr;
  if (rule) return;
  rule = new TextEntryRule;
  qApp->installEventFilter(rule);
}

bool HoldsWholeNumber(const QLineEdit* box) {
  const InsertedTextRule* rule = RuleOf(box);
  return rule && rule->IsNumber(box->text());
}

bool PasteIntoBox(QLineEdit* box, const QString& text, bool whole) {
  if (!whole) return InsertAtCaret(box, text);
  const std::optional<Entry> entry = EnterOver(box, 0, box->text().size(), text);
  // The box then shows its new text from the start, as a text written into
  // it; where it went in as typed, the caret stays where typing leaves it.
  if (entry && !entry->asTyped) box->setCursorPosition(0);
  return entry.has_value();
}

}  // namespace corvalen
