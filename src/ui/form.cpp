/*
 * Holds a window's state and its list of controls. Setters store first and call changed, which
 * reaches the back end only while the form is loaded, so earlier settings are just kept. Show,
 * Hide and Unload run through the application and its forms registry. Controls add and remove
 * themselves here. Focus always moves through moveFocus, which focusFirst and tabFocus drive using
 * the order from tabOrder.
 */
#include "ui/form.h"

#include <algorithm>

#include "ui/application.h"
#include "ui/control.h"
#include "ui/controls.h"
#include "ui/forms_registry.h"

namespace kv::ui {

// The form keeps a reference to the application that is current when it is constructed.
Form::Form() : Placement(640, 480), app_(Application::current()) {}

Form::~Form() = default;

bool Form::alive() const { return Loaded() && !app_.ended(); }

void Form::Show() {
  app_.run([this] { app_.forms().show(*this); });
}

void Form::Hide() {
  app_.run([this] { app_.forms().hide(*this); });
}

void Form::Unload() {
  app_.run([this] { app_.forms().unload(*this, UnloadMode::FromCode); });
}

void Form::setCaption(const std::string& v) {
  caption_ = v;
  changed(FormChange::Caption);
}

void Form::Move(int left, int top, int width, int height) {
  // The comparison uses the sizes before clamping, so Move with width -1 on a form 0 wide counts
  // as a resize. A move that keeps the size only sends a Geometry change, without Form_Resize.
  const bool resized = width != width_ || height != height_;
  left_ = left;
  top_ = top;
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  changed(FormChange::Geometry);
  if (resized && Loaded()) app_.run([this] { Form_Resize(); });
}

void Form::setMousePointer(const int& v) {
  mousePointer_ = v;
  changed(FormChange::MousePointer);
}

void Form::setSizable(const bool& v) {
  sizable_ = v;
  changed(FormChange::Geometry);
}

Control* Form::control(std::string_view name) const {
  for (Control* c : controls_)
    if (c->Name() == name) return c;
  return nullptr;
}

void Form::addControl(Control& c) {
  // order_ and tabIndex_ start equal, but only TabIndex can be changed later.
  c.order_ = nextTabIndex_;
  c.tabIndex_ = nextTabIndex_++;
  controls_.push_back(&c);
  // A control made after the form is loaded is announced at once.
  if (Loaded()) app_.backend().controlChanged(c);
}

void Form::removeControl(Control& c) {
  // The focus is cleared without LostFocus, so ActiveControl never points at a destroyed control.
  if (focused_ == &c) focused_ = nullptr;
  std::erase(controls_, &c);
}

void Form::controlChanged(Control& c) {
  if (Loaded()) app_.backend().controlChanged(c);
}

void Form::fontChanged(const Control* within) {
  if (!Loaded()) return;
  for (Control* c : controls_) {
    // The loop climbs through containers until it reaches within or null. With within null, every
    // control ends at null and matches. With within a frame F, a control in F reaches F and
    // matches, while a control on the form ends at null and is skipped.
    const Control* in = c;
    while (in && in != within) in = in->Container();
    if (in == within) app_.backend().controlChanged(*c);
  }
}

void Form::setFontName(const std::string& v) {
  font_.name = v;
  fontChanged(nullptr);
}

void Form::setFontSize(const double& v) {
  font_.size = v;
  fontChanged(nullptr);
}

void Form::setFontBold(const bool& v) {
  font_.bold = v;
  fontChanged(nullptr);
}

void Form::changed(FormChange what) {
  if (Loaded()) app_.backend().formChanged(*this, what);
}

MsgAnswer Form::MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title) {
  app_.stopIfEnded();
  // The screen is brought in step before the box appears, and the application is checked for an
  // end both before and after the box.
  app_.backend().flush();
  const MsgAnswer answer = app_.messageBox(this, text, buttons, icon, title);
  app_.stopIfEnded();
  return answer;
}

void Form::beep() { app_.backend().beep(); }

MsgAnswer Form::message(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title) {
  return MsgBox(text, buttons, icon, title);
}

// Each stage title goes through setCaption, so the back end receives it as a Caption change.
void Form::progress(const std::string& text) { Caption = text; }

void Form::Refresh() {
  if (Loaded()) app_.backend().refresh(*this);
}

void Form::moveFocus(Control* target) {
  if (target == focused_) return;
  Control* old = focused_;
  focused_ = target;
  changed(FormChange::Focus);
  // The LostFocus handler may unload the form or move the focus elsewhere. The checks after it
  // stop GotFocus from running in either case, and a null target only clears the focus.
  if (old && old->LostFocus) old->LostFocus();
  if (!alive()) return;
  if (!target || focused_ != target) return;
  target->focusArrived();
  // focusArrived may also move the focus or end things, so both conditions are checked again.
  if (alive() && focused_ == target && target->GotFocus) target->GotFocus();
}

namespace {

// The Tab order: TabIndex, then the order the controls were made (the sort is stable).
std::vector<Control*> tabOrder(const std::vector<Control*>& controls, const Control* alsoThis) {
  std::vector<Control*> order;
  for (Control* c : controls)
    if (c->CanFocus() && (c->TabStop() || c == alsoThis)) order.push_back(c);
  std::stable_sort(order.begin(), order.end(),
                   [](const Control* a, const Control* b) { return a->TabIndex() < b->TabIndex(); });
  return order;
}

}  // namespace

void Form::focusFirst() {
  const std::vector<Control*> order = tabOrder(controls_, nullptr);
  if (!order.empty()) moveFocus(order.front());
}

void Form::tabFocus(bool backwards) {
  const std::vector<Control*> order = tabOrder(controls_, focused_);
  if (order.empty()) return;
  const auto here = std::find(order.begin(), order.end(), focused_);
  const int n = static_cast<int>(order.size());
  // Without a current place, the start is chosen so the first step lands on the first entry going
  // forward, or on the last going backwards. With n = 3, forward starts at 2 and steps to 0, and
  // backward starts at 0 and steps to 2.
  int i = here == order.end() ? (backwards ? 0 : n - 1) : static_cast<int>(here - order.begin());
  for (int step = 0; step < n; ++step) {
    // Adding n - 1 modulo n steps back one place without a negative index.
    i = (i + (backwards ? n - 1 : 1)) % n;
    if (order[i]->TabStop()) {
      moveFocus(order[i]);
      return;
    }
  }
}

}  // namespace kv::ui
