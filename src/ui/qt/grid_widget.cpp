/*
 * Draws a FlexGrid model in a scroll area and turns mouse and scroll input back into model calls.
 * Every row has the font's height plus 4 pixels. Fixed rows and columns are drawn first and never
 * scroll; scrollable rows start at TopRow and scrollable columns at leftCol. sync() copies the
 * model into the scroll bars with syncing_ set, so scrollContentsBy does not echo those changes
 * back, while the user's own scrolling reports the new top row to the model.
 */
#include "ui/qt/grid_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "ui/flexgrid.h"
#include "ui/form.h"
#include "ui/input.h"
#include "ui/qt/form_widget.h"
#include "ui/qt/key_map.h"

namespace kv::ui::desktop {

GridWidget::GridWidget(FlexGrid& grid, QWidget* parent) : QAbstractScrollArea(parent), grid_(&grid) {
  setFocusPolicy(Qt::StrongFocus);
  // Clicks on the viewport give focus to the grid widget, which takes the keys.
  viewport()->setFocusProxy(this);
}

int GridWidget::rowHeight() const { return QFontMetrics(qtFont(grid_->font())).height() + 4; }

int GridWidget::fixedHeight() const { return grid_->FixedRows() * rowHeight(); }

int GridWidget::visibleRows() const {
  // Never below 1, even when the viewport is shorter than the fixed rows. Example: a viewport 200
  // high, one fixed row, rows 20 high: (200 − 20) / 20 = 9.
  return std::max(1, (viewport()->height() - fixedHeight()) / std::max(1, rowHeight()));
}

// The horizontal bar's value counts the scrolled columns beyond the fixed ones.
int GridWidget::leftCol() const { return grid_->FixedCols() + horizontalScrollBar()->value(); }

void GridWidget::sync() {
  if (!grid_) return;
  syncing_ = true;
  setFont(qtFont(grid_->font()));
  grid_->setPageRows(visibleRows());
  const int scrollRows = grid_->Rows() - grid_->FixedRows();
  // Example: 30 rows, 1 fixed, 9 visible gives a maximum of 29 − 9 = 20.
  verticalScrollBar()->setRange(0, std::max(0, scrollRows - visibleRows()));
  verticalScrollBar()->setPageStep(visibleRows());
  verticalScrollBar()->setValue(grid_->TopRow() - grid_->FixedRows());
  // The range lets the last column become the first one shown after the fixed columns.
  horizontalScrollBar()->setRange(0, std::max(0, grid_->Cols() - grid_->FixedCols() - 1));
  // Keep the current cell's column in view.
  const int col = grid_->Col();
  if (col >= grid_->FixedCols()) {
    int value = horizontalScrollBar()->value();
    // Only a column left of the view moves the bar; it then becomes the first column after the
    // fixed ones.
    if (col < grid_->FixedCols() + value) value = col - grid_->FixedCols();
    horizontalScrollBar()->setValue(value);
  }
  syncing_ = false;
  viewport()->update();
}

std::pair<int, int> GridWidget::cellAt(QPoint p) const {
  const int h = rowHeight();
  int row;
  // Example: row height 20, one fixed row, TopRow 5: y = 45 gives 5 + (45 − 20) / 20 = 6.
  if (p.y() < fixedHeight())
    row = p.y() / h;
  else
    row = grid_->TopRow() + (p.y() - fixedHeight()) / h;
  row = std::clamp(row, 0, std::max(0, grid_->Rows() - 1));
  int col = -1, x = 0;
  // Widths are added fixed columns first, then from leftCol on; a point past the last column takes
  // the last column.
  for (int c = 0; c < grid_->FixedCols() && col < 0; ++c) {
    x += grid_->ColWidth(c);
    if (p.x() < x) col = c;
  }
  for (int c = leftCol(); c < grid_->Cols() && col < 0; ++c) {
    x += grid_->ColWidth(c);
    if (p.x() < x) col = c;
  }
  if (col < 0) col = std::max(0, grid_->Cols() - 1);
  return {row, col};
}

namespace {

Qt::Alignment alignmentOf(int code, const QString& text) {
  if (code == FlexAlign::General) {
    bool number = false;
    // Text read as a number after commas become full stops is aligned right. Example: "1,5" goes
    // right, "abc" goes left.
    QString(text).replace(',', '.').trimmed().toDouble(&number);
    return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
  }
  const Qt::Alignment h[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
  const Qt::Alignment v[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
  if (code < 0 || code > 8) code = 0;
  // The code gives horizontal code/3 and vertical code%3. Example: 4 gives centre/centre and 7
  // gives right/centre; a code outside 0–8 counts as 0, left/top.
  return h[code / 3] | v[code % 3];
}

}  // namespace

void GridWidget::paintEvent(QPaintEvent*) {
  if (!grid_) return;
  QPainter p(viewport());
  p.setFont(qtFont(grid_->font()));
  const int h = rowHeight();
  // The bounds are ordered because RowSel and ColSel may lie before Row and Col.
  const int rowLo = std::min(grid_->Row(), grid_->RowSel()), rowHi = std::max(grid_->Row(), grid_->RowSel());
  const int colLo = std::min(grid_->Col(), grid_->ColSel()), colHi = std::max(grid_->Col(), grid_->ColSel());
  std::vector<int> rows, cols;
  for (int r = 0; r < grid_->FixedRows(); ++r) rows.push_back(r);
  // Scrollable rows are added until they fill the viewport's height.
  for (int r = grid_->TopRow(); r < grid_->Rows() && static_cast<int>(rows.size()) * h < viewport()->height(); ++r)
    rows.push_back(r);
  for (int c = 0; c < grid_->FixedCols(); ++c) cols.push_back(c);
  for (int c = leftCol(); c < grid_->Cols(); ++c) cols.push_back(c);
  int y = 0;
  for (int r : rows) {
    int x = 0;
    for (int c : cols) {
      const QRect cell(x, y, grid_->ColWidth(c), h);
      x += grid_->ColWidth(c);
      // A column that starts past the right edge ends the row.
      if (x - grid_->ColWidth(c) > viewport()->width()) break;
      const bool fixed = r < grid_->FixedRows() || c < grid_->FixedCols();
      // Fixed cells are never drawn as selected.
      const bool selected = !fixed && r >= rowLo && r <= rowHi && c >= colLo && c <= colHi;
      p.fillRect(cell, fixed ? palette().button() : selected ? palette().highlight() : palette().base());
      p.setPen(palette().mid().color());
      p.drawRect(cell.adjusted(0, 0, -1, -1));
      p.setPen(selected ? palette().highlightedText().color() : palette().text().color());
      const QString text = toQString(grid_->TextMatrix(r, c)());
      const int margin = FlexGrid::kCellMargin;
      p.drawText(cell.adjusted(margin, 1, -margin, -1), alignmentOf(grid_->ColAlignment(c), text), text);
      if (hasFocus() && r == grid_->Row() && c == grid_->Col()) {
        p.setPen(QPen(palette().text().color(), 1, Qt::DotLine));
        p.drawRect(cell.adjusted(1, 1, -2, -2));
      }
    }
    y += h;
  }
}

void GridWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (!grid_ || event->button() != Qt::LeftButton) return;
  // The release that ends a double click is not also a click.
  if (std::exchange(afterDouble_, false)) return;
  const auto [r, c] = cellAt(event->position().toPoint());
  Input::gridClick(*grid_, r, c);
}

void GridWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!grid_ || event->button() != Qt::LeftButton) return;
  afterDouble_ = true;
  const auto [r, c] = cellAt(event->position().toPoint());
  Input::gridDblClick(*grid_, r, c);
}

void GridWidget::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  if (grid_) sync();
}

void GridWidget::scrollContentsBy(int, int) {
  // The scroll deltas are not used; the bar's value gives the top row. This is skipped during sync
  // so that the model's own TopRow does not come back to it.
  if (!grid_ || syncing_) return;
  grid_->scrolledTo(grid_->FixedRows() + verticalScrollBar()->value());
  viewport()->update();
}

}  // namespace kv::ui::desktop
