/*
 * Keeps Qt widgets in step with the model's windows and controls. Loading a form creates its
 * FormWidget; model changes mark forms and controls dirty; flush() then builds any missing
 * widgets, copies model state onto them, shows the one visible window and sets its focus and the
 * pointer. Outside a handler (depth zero), flushLater queues a single flush for the next turn of
 * the event loop, while inside a long handler paintIfDue flushes and repaints at most every 100
 * ms. Widget signals and the shared Filter turn user input into Input calls, and syncing_ stops
 * changes made by flush itself from being reported back. The maps are keyed by model pointers, and
 * forget removes a control's entries when it is destroyed or its form unloads.
 */
#include "ui/qt/desktop_backend.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "ui/application.h"
#include "ui/combobox.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/forms_registry.h"
#include "ui/input.h"
#include "ui/qt/control_widgets.h"
#include "ui/qt/form_widget.h"
#include "ui/qt/grid_widget.h"
#include "ui/qt/key_map.h"
#include "ui/qt/message_box.h"
#include "ui/textbox.h"

namespace kv::ui::desktop {

// One instance serves every watched object and passes each event to DesktopBackend::filter. It is
// also the context object of the deferred flush, so Qt drops the queued call if the back end, and
// with it the filter, is destroyed first.
class DesktopBackend::Filter : public QObject {
 public:
  explicit Filter(DesktopBackend& backend) : backend_(backend) {}
  bool eventFilter(QObject* watched, QEvent* event) override { return backend_.filter(watched, event); }

 private:
  DesktopBackend& backend_;
};

// Starting the clock here gives the first paintIfDue a time to measure from.
DesktopBackend::DesktopBackend() : filter_(std::make_unique<Filter>(*this)) { sincePaint_.start(); }

DesktopBackend::~DesktopBackend() {
  for (auto& [timer, state] : timers_) delete state.first;
  for (auto& [form, widget] : forms_) delete widget;
  // Pops the wait cursor pushed by syncPointer, so the cursor stack is left balanced.
  if (hourglass_) QGuiApplication::restoreOverrideCursor();
  // The widgets of unloaded windows waited for the event loop; it will not come back for them.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QWidget* DesktopBackend::widgetOf(const Form& form) const {
  const auto it = forms_.find(&form);
  // Null when the form is not loaded.
  return it == forms_.end() ? nullptr : it->second;
}

QWidget* DesktopBackend::widgetOf(const Control& control) const {
  const auto it = widgets_.find(&control);
  // Null for timers, for controls whose widget the next flush has not yet built, and for forgotten
  // controls.
  return it == widgets_.end() ? nullptr : it->second;
}

// --- model to screen -------------------------------------------------------------------------------

void DesktopBackend::formLoaded(Form& form) {
  auto* w = new FormWidget(form);
  forms_[&form] = w;
  w->installEventFilter(filter_.get());
  // The form is marked dirty and every control is reported as changed, so the next flush builds
  // all the widgets and sets the title, size and position.
  dirtyForms_.insert(&form);
  for (Control* c : form.Controls()) controlChanged(*c);
}

void DesktopBackend::formUnloaded(Form& form) {
  // Each control is forgotten first, dropping its widget, its watched objects and its timer.
  for (Control* c : form.Controls()) forget(*c);
  dirtyForms_.erase(&form);
  const auto it = forms_.find(&form);
  if (it == forms_.end()) return;
  FormWidget* w = it->second;
  forms_.erase(it);
  // Events still arriving at the widget no longer reach the unloaded form.
  w->detach();
  w->removeEventFilter(filter_.get());
  w->hide();
  // The widget may be running the event that unloaded the window: it goes when that event is over.
  w->deleteLater();
  // The visible window may have been this one, so the pointer is worked out again.
  syncPointer();
}

void DesktopBackend::forget(Control& control) {
  dirtyControls_.erase(&control);
  if (auto t = timers_.find(&control); t != timers_.end()) {
    t->second.first->stop();
    t->second.first->deleteLater();
    timers_.erase(t);
  }
  const auto it = widgets_.find(&control);
  if (it == widgets_.end()) return;
  QWidget* w = it->second;
  widgets_.erase(it);
  // Removes every watched object mapped to this control, such as a combo box's line edit, a tab
  // bar or a grid's viewport, as well as the widget itself.
  for (auto o = controlOf_.begin(); o != controlOf_.end();) {
    if (o->second == &control)
      o = controlOf_.erase(o);
    else
      ++o;
  }
  if (auto* grid = dynamic_cast<GridWidget*>(w)) grid->detach();
  w->hide();
  w->deleteLater();
}

void DesktopBackend::formChanged(Form& form, FormChange what) {
  dirtyForms_.insert(&form);
  // A pointer change applies at once, so an hourglass set before a long handler's work appears
  // straight away; other changes wait for the flush.
  if (what == FormChange::MousePointer) syncPointer();
  paintIfDue();
  flushLater();
}

void DesktopBackend::controlChanged(Control& control) {
  // Controls of a form that is not loaded are ignored; formLoaded reports all of them again when
  // the form loads.
  if (!forms_.count(&control.Parent())) return;
  dirtyControls_.insert(&control);
  paintIfDue();
  flushLater();
}

void DesktopBackend::flushLater() {
  // At most one flush is queued at a time. Inside a handler (depth above zero) nothing is queued,
  // and paintIfDue covers long handlers.
  if (flushPending_ || !app_ || app_->depth() > 0) return;
  flushPending_ = true;
  QTimer::singleShot(0, filter_.get(), [this] {
    flushPending_ = false;
    flush();
  });
}

void DesktopBackend::controlDestroyed(Control& control) { forget(control); }

void DesktopBackend::paintIfDue() {
  // Example: changes come at 30, 60 and 110 ms after the last flush; only the one at 110 ms
  // flushes. Because flush restarts sincePaint_, the next paint comes at least 100 ms later.
  if (syncing_ || !app_ || app_->depth() == 0 || sincePaint_.elapsed() < 100) return;
  Form* visible = app_->forms().visible();
  flush();
  // repaint() paints at once, because the event loop does not run until the handler returns.
  if (visible && forms_.count(visible)) forms_[visible]->repaint();
}

void DesktopBackend::refresh(Form& form) {
  flush();
  // repaint() draws the pending changes now rather than scheduling them.
  if (auto it = forms_.find(&form); it != forms_.end()) it->second->repaint();
}

void DesktopBackend::watch(QObject* object, Control& control) {
  // The map lets the filter and syncFocus find the control behind any Qt object that receives its
  // events.
  controlOf_[object] = &control;
  object->installEventFilter(filter_.get());
}

QWidget* DesktopBackend::ensureWidget(Control& control) {
  if (auto it = widgets_.find(&control); it != widgets_.end()) return it->second;
  const auto formIt = forms_.find(&control.Parent());
  // Timers have no widget; they are driven by syncTimer.
  if (formIt == forms_.end() || control.kind() == ControlKind::Timer) return nullptr;
  // The recursion builds a container's widget before the widgets inside it, whatever order the
  // dirty set yields.
  QWidget* parent = control.Container() ? ensureWidget(*control.Container()) : formIt->second;
  QWidget* w = createControlWidget(control, parent);
  widgets_[&control] = w;
  watch(w, control);
  Control* c = &control;
  switch (control.kind()) {
    case ControlKind::CommandButton:
    case ControlKind::OptionButton:
    case ControlKind::CheckBox:
      // Qt may have changed the button's check by itself: the model's state is shown again afterwards.
      QObject::connect(static_cast<QAbstractButton*>(w), &QAbstractButton::clicked, w, [this, c] {
        // Clicks raised while flushing are not reported, and a click arriving after forget is
        // ignored. Marking the control dirty makes the next flush overwrite Qt's own check with
        // the model's.
        if (syncing_ || !widgets_.count(c)) return;
        dirtyControls_.insert(c);
        Input::click(*c);
      });
      break;
    case ControlKind::TextBox:
      followCaret(static_cast<QLineEdit*>(w), control);
      break;
    case ControlKind::ComboBox: {
      auto* box = static_cast<QComboBox*>(w);
      // Keys typed into an editable combo box land on its line edit, so the line edit is watched
      // for the same control.
      watch(box->lineEdit(), control);
      followCaret(box->lineEdit(), control);
      // Qt emits activated only on the user's choice, not when flush sets the index.
      QObject::connect(box, &QComboBox::activated, box, [this, c](int index) {
        if (syncing_ || !widgets_.count(c)) return;
        dirtyControls_.insert(c);
        Input::pickItem(*static_cast<ComboBox*>(c), index);
      });
      break;
    }
    case ControlKind::TabStrip:
      // Keys and clicks land on the tab bar and the viewport rather than on the outer widget, so
      // those are watched too.
      watch(static_cast<QTabWidget*>(w)->tabBar(), control);
      break;
    case ControlKind::FlexGrid:
      watch(static_cast<GridWidget*>(w)->viewport(), control);
      break;
    default:
      break;
  }
  return w;
}

void DesktopBackend::followCaret(QLineEdit* edit, Control& control) {
  Control* c = &control;
  const auto follow = [this, c, edit] {
    if (syncing_ || !widgets_.count(c)) return;
    // Example: selecting "bc" in "abcd" gives start 1 and length 2. With no selection the start is
    // the cursor position and the length is 0.
    const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const int length = static_cast<int>(edit->selectedText().size());
    if (c->kind() == ControlKind::TextBox)
      static_cast<TextBox*>(c)->caretMoved(start, length);
    else
      static_cast<ComboBox*>(c)->caretMoved(start, length);
  };
  QObject::connect(edit, &QLineEdit::selectionChanged, edit, follow);
  QObject::connect(edit, &QLineEdit::cursorPositionChanged, edit, follow);
}

void DesktopBackend::syncTimer(Timer& timer) {
  auto it = timers_.find(&timer);
  if (it == timers_.end()) {
    auto* t = new QTimer;
    Timer* model = &timer;
    QObject::connect(t, &QTimer::timeout, t, [this, model] {
      // The lookup makes a tick queued before forget do nothing.
      if (timers_.count(model)) Input::timerTick(*model);
    });
    // The restart count is stored one below the model's, so a first sync of a running timer starts
    // it.
    it = timers_.emplace(&timer, std::make_pair(t, timer.restarts() - 1)).first;
  }
  QTimer* t = it->second.first;
  if (!timer.Running()) {
    t->stop();
  } else if (!t->isActive() || it->second.second != timer.restarts()) {
    t->start(timer.Interval());
  }
  it->second.second = timer.restarts();
}

void DesktopBackend::syncForm(Form& form) {
  FormWidget* w = forms_.at(&form);
  w->setWindowTitle(toQString(form.Caption()));
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
  if (form.Sizable()) flags |= Qt::WindowMaximizeButtonHint;
  // Qt hides a widget whose flags are set, so the flags are set only when they differ; flush shows
  // the visible window again.
  if (w->windowFlags() != flags) w->setWindowFlags(flags);
  // A sizable window has its limits cleared so the user can resize it; otherwise the size is
  // fixed.
  if (form.Sizable()) {
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    w->resize(form.Width(), form.Height());
  } else {
    w->setFixedSize(form.Width(), form.Height());
  }
  w->move(form.Left(), form.Top());
  w->setFont(qtFont(form.font()));
  w->update();
}

void DesktopBackend::syncFocus(Form& form) {
  QWidget* target = form.ActiveControl() ? widgetOf(*form.ActiveControl()) : forms_.at(&form);
  if (!target) return;
  QWidget* has = QApplication::focusWidget();
  // Nothing is done when focus is already on the target, or on another object watched for the same
  // control (such as a combo box's line edit), so the inner editor keeps its focus.
  if (has == target || (has && controlOf_.count(has) && controlOf_[has] == form.ActiveControl())) return;
  target->setFocus(Qt::OtherFocusReason);
  // Every key comes to the windows, Tab too, and their focus is moved here, never by Qt's own Tab: Qt never
  // learns that the keyboard moves it, and its styles draw the focus mark (a button's focus frame, the
  // outline round an option's or a check box's caption, the selected tab's) only in a window whose focus
  // the keyboard has moved. The windows are driven by the keyboard, so each move marks its window as such,
  // after the move (a style may unmark it at a focus change that Qt did not see come from Tab).
  target->window()->setAttribute(Qt::WA_KeyboardFocusChange);
}

void DesktopBackend::syncPointer() {
  const Form* visible = app_ ? app_->forms().visible() : nullptr;
  // hourglass_ records whether a wait cursor is on Qt's stack, so each push is matched by one pop.
  // The hourglass goes once the application has ended.
  const bool want = visible && visible->MousePointer() == Pointer::Hourglass && !app_->ended();
  if (want == hourglass_) return;
  hourglass_ = want;
  if (want)
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QGuiApplication::restoreOverrideCursor();
}

void DesktopBackend::flush() {
  if (syncing_ || !app_) return;
  // syncing_ blocks re-entry and makes widget signals ignored while models are copied onto
  // widgets.
  syncing_ = true;
  // The sets are taken and left empty, so changes made during the flush go into fresh sets for the
  // next one.
  const std::set<Form*> forms = std::exchange(dirtyForms_, {});
  for (Form* f : forms)
    if (forms_.count(f)) syncForm(*f);
  // Containers first: a frame's widget is the parent of its controls' widgets.
  const std::set<Control*> controls = std::exchange(dirtyControls_, {});
  for (Control* c : controls) {
    if (c->kind() == ControlKind::Timer) {
      syncTimer(static_cast<Timer&>(*c));
    } else if (QWidget* w = ensureWidget(*c)) {
      syncControlWidget(*c, w);
    }
  }
  // Only one window is visible: hide the others before showing it.
  Form* visible = app_->forms().visible();
  for (auto& [form, widget] : forms_)
    if (form != visible && widget->isVisible()) widget->hide();
  if (visible && forms_.count(visible)) {
    FormWidget* w = forms_[visible];
    if (!w->isVisible()) {
      w->show();
      // The offscreen platform has no window system to raise windows in.
      if (QGuiApplication::platformName() != QLatin1String("offscreen")) w->raise();
      w->activateWindow();
    }
    syncFocus(*visible);
  }
  syncPointer();
  syncing_ = false;
  sincePaint_.restart();
}

// --- what the platform offers ------------------------------------------------------------------------

MsgAnswer DesktopBackend::messageBox(Form* owner, const std::string& text, MsgButtons buttons, MsgIcon icon,
                                     const std::string& title) {
  QWidget* parent = owner ? widgetOf(*owner) : nullptr;
  // A hidden window is not used as the box's parent.
  if (parent && !parent->isVisible()) parent = nullptr;
  // While the hourglass is on, an arrow is pushed on top for the box and popped afterwards,
  // leaving the hourglass.
  if (hourglass_) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
  const MsgAnswer answer = showMessageBox(parent, text, buttons, icon, title);
  if (hourglass_) QGuiApplication::restoreOverrideCursor();
  return answer;
}

void DesktopBackend::beep() { QApplication::beep(); }

const QFontMetricsF& DesktopBackend::metricsOf(const Font& font) {
  // A one-entry cache: measurements in the same font reuse the metrics, and another font replaces
  // them. The returned reference lasts until a call with a different font.
  if (!metrics_ || metrics_->first != font) metrics_.emplace(font, QFontMetricsF(qtFont(font)));
  return metrics_->second;
}

double DesktopBackend::textWidth(const Font& font, std::string_view text) {
  return metricsOf(font).horizontalAdvance(toQString(text));
}

double DesktopBackend::textHeight(const Font& font) { return metricsOf(font).lineSpacing(); }

ScreenSize DesktopBackend::screen() {
  const QScreen* s = QGuiApplication::primaryScreen();
  // Falls back to 1024×768 when Qt reports no primary screen.
  if (!s) return {1024, 768};
  return {s->geometry().width(), s->geometry().height()};
}

std::string DesktopBackend::clipboardText() { return fromQString(QGuiApplication::clipboard()->text()); }

void DesktopBackend::setClipboardText(const std::string& text) {
  QGuiApplication::clipboard()->setText(toQString(text));
}

void DesktopBackend::ended() {
  for (auto& [form, widget] : forms_) widget->hide();
  syncPointer();
  // Makes QApplication::exec in runDesktop return 0.
  QCoreApplication::exit(0);
}

bool DesktopBackend::unhandledError(const std::string& what) {
  // Shown with no owner window, under the program's own title.
  showMessageBox(nullptr, what, MsgButtons::Ok, MsgIcon::Stop, "KALVOR 952");
  return false;
}

}  // namespace kv::ui::desktop
