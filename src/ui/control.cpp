/*
 * Implements the state every control shares. The constructors register each control with its form,
 * and the setters store a value and then report through the form, which passes it to the back end
 * only while the form is loaded. Font, Enabled and Visible are worked out up the chain of
 * containing frames to the form. Focus requests go through the form's moveFocus, which keeps the
 * LostFocus-then-GotFocus order.
 */
#include "ui/control.h"

#include "ui/application.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace kv::ui {

Control::Control(Form& form, std::string name, bool takesFocus)
    : Placement(100, 24),
      form_(form),
      container_(nullptr),
      name_(std::move(name)),
      takesFocus_(takesFocus) {
  // The form sets both the creation order and the starting TabIndex from its running count of
  // controls made.
  form_.addControl(*this);
}

// The form is taken from the frame, so a control in a frame always belongs to the frame's form.
Control::Control(Frame& container, std::string name, bool takesFocus)
    : Placement(100, 24),
      form_(container.Parent()),
      container_(&container),
      name_(std::move(name)),
      takesFocus_(takesFocus) {
  form_.addControl(*this);
}

Control::~Control() {
  // The back end hears of the removal only while the form is loaded; removeControl also drops the
  // focus if this control held it.
  if (attached()) form_.app().backend().controlDestroyed(*this);
  form_.removeControl(*this);
}

bool Control::attached() const { return form_.Loaded(); }

Backend& Control::backend() const { return form_.app().backend(); }

void Control::changed() { form_.controlChanged(*this); }

bool Control::beingTyped() const { return form_.typedInto_ == this && form_.focused_ == this; }

void Control::setEnabled(const bool& v) {
  // An unchanged value raises neither enabledChanged nor a back-end notice, unlike ToolTipText and
  // TabIndex, which always notify.
  if (v == enabled_) return;
  enabled_ = v;
  enabledChanged();
  changed();
}

void Control::setVisible(const bool& v) {
  if (v == visible_) return;
  visible_ = v;
  changed();
}

void Control::setToolTipText(const std::string& v) {
  toolTip_ = v;
  changed();
}

void Control::Move(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  // Negative sizes clamp to zero: Move(10, 10, -5, 20) leaves Width 0 and Height 20.
  width_ = width < 0 ? 0 : width;
  height_ = height < 0 ? 0 : height;
  changed();
}

void Control::setTabIndex(const int& v) {
  tabIndex_ = v;
  changed();
}

Font Control::font() const {
  // Each of the three fields falls back on its own. For example, in a frame with bold set, a
  // control that sets only size 10 gets the frame's name, size 10 and bold.
  Font f = container_ ? container_->font() : form_.font();
  if (fontName_) f.name = *fontName_;
  if (fontSize_) f.size = *fontSize_;
  if (fontBold_) f.bold = *fontBold_;
  return f;
}

double Control::textWidth(std::string_view text) const { return backend().textWidth(font(), text); }

double Control::textHeight() const { return backend().textHeight(font()); }

void Control::setFontName(const std::string& v) {
  fontName_ = v;
  // Passing this redraws the control and every control standing inside it, as for a frame.
  form_.fontChanged(this);
}

void Control::setFontSize(const double& v) {
  fontSize_ = v;
  form_.fontChanged(this);
}

void Control::setFontBold(const bool& v) {
  fontBold_ = v;
  form_.fontChanged(this);
}

// A disabled frame disables everything inside it, even controls whose own Enabled is true.
bool Control::EffectivelyEnabled() const { return enabled_ && (!container_ || container_->EffectivelyEnabled()); }

bool Control::EffectivelyVisible() const { return visible_ && (!container_ || container_->EffectivelyVisible()); }

bool Control::CanFocus() const { return takesFocus_ && EffectivelyEnabled() && EffectivelyVisible(); }

void Control::SetFocus() {
  if (!CanFocus()) return;
  form_.moveFocus(this);
}

void Control::Refresh() { form_.Refresh(); }

void CaptionControl::setCaption(const std::string& v) {
  caption_ = v;
  changed();
}

}  // namespace kv::ui
