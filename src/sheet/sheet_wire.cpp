/*
 * Sends a read sheet from one process to another over a pipe and rebuilds it on the other side.
 * WireWriter is a CellSink that collects records in a string and writes them to a file descriptor.
 * The stream is the header, then tagged records: an optional name, a row record whenever the row
 * changes, one record per cell, and either an end record carrying the cell count or a failure
 * record. readSheetWire parses the same stream through WireReader, which refills a buffer from a
 * WireSource as pieces are needed. It checks every tag, range and count, and then either returns
 * the finished Sheet or throws SheetError or WorkbookRefused.
 */
#include "sheet/sheet_wire.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace kv::sheet {

namespace {

// The reader compares these bytes one at a time, so a stream from a writer with a different
// version byte is rejected as malformed.
constexpr char kHeader[8] = {'K', 'V', 'S', 'H', 'E', 'E', 'T', 2};  // the last byte is the version
enum Tag : std::uint8_t { kName = 'N', kRow = 'R', kCell = 'C', kEnd = 'E', kFailure = 'F' };

// The reader's output, taken a piece at a time. Unlike base/bytes.h, which packs the company files'
// fixed records little-endian, the wire joins two processes of one program on one machine: its values go
// in the machine's own order, read from a pipe in pieces, and the reader refills as it goes.
class WireReader {
 public:
  // Texts carry a 16-bit length, so no single piece exceeds 65535 bytes, and need can always
  // gather one inside these 65536.
  explicit WireReader(WireSource& in) : in_(in), buf_(std::size_t{1} << 16) {}

  template <class T>
  T get() {
    // memcpy rather than a cast, because pos_ need not be aligned for T.
    need(sizeof(T));
    T v;
    std::memcpy(&v, buf_.data() + pos_, sizeof v);
    pos_ += sizeof v;
    return v;
  }
  // A text of at most kMaxCellText bytes; valid until the next read.
  std::string_view text() {
    const auto n = get<std::uint16_t>();
    if (n > kMaxCellText) malformed();
    need(n);
    // The view points into buf_, which a later need may shift or overwrite, so a caller that keeps
    // the text must copy it, as the failure case does with its reason.
    const std::string_view t(buf_.data() + pos_, n);
    pos_ += n;
    return t;
  }
  // Returns true only when every buffered byte is used and a fresh read returns 0, so bytes left
  // in the pipe after the last record are caught.
  bool atEnd() {
    if (pos_ < end_) return false;
    pos_ = end_ = 0;
    end_ = in_.read(buf_.data(), buf_.size());
    return end_ == 0;
  }
  [[noreturn]] static void malformed() { throw SheetError("the reader's output is malformed"); }

 private:
  // Moves the unread tail to the front, then reads until n bytes are held. For example, with pos_
  // 65530, end_ 65536 and n 8, six bytes move to the start, end_ becomes 6, and reads continue
  // until end_ reaches at least 8.
  void need(std::size_t n) {
    if (end_ - pos_ >= n) return;
    std::memmove(buf_.data(), buf_.data() + pos_, end_ - pos_);
    end_ -= pos_;
    pos_ = 0;
    while (end_ < n) {
      const std::size_t got = in_.read(buf_.data() + end_, buf_.size() - end_);
      if (got == 0) throw SheetError("the reader's output is cut short");
      end_ += got;
    }
  }

  WireSource& in_;
  std::vector<char> buf_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
};

}  // namespace

constexpr std::size_t kWriteBuffer = std::size_t{1} << 16;

WireWriter::WireWriter(int out, const SheetRange& range) : CellSink(range), out_(out) {
  // The extra room past the flush threshold holds one more cell record (fixed fields plus a
  // full-length text) before put flushes.
  buffer_.reserve(kWriteBuffer + kMaxCellText + 64);
  // The header sits at the front of the buffer, so the first flush sends it ahead of any record.
  buffer_.append(kHeader, sizeof kHeader);
}

template <class T>
void WireWriter::emit(T v) {
  // Raw bytes in the machine's own order, matching the reader's memcpy.
  buffer_.append(reinterpret_cast<const char*>(&v), sizeof v);
}

void WireWriter::emitText(std::string_view text) {
  // Cut to kMaxCellText bytes so the length fits the 16-bit prefix and passes the reader's limit.
  text = text.substr(0, kMaxCellText);
  emit(static_cast<std::uint16_t>(text.size()));
  buffer_ += text;
}

// Loops over partial writes and retries after EINTR; on an error or a zero-byte write it returns
// false and keeps the buffer uncleared.
bool WireWriter::flush() {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t n = ::write(out_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  buffer_.clear();
  return true;
}

void WireWriter::named(std::string_view cp1254) {
  emit(kName);
  emitText(cp1254);
}

void WireWriter::put(std::int32_t row, int column, CellKind kind, double value, std::string_view text) {
  // row_ holds the last row sent, so consecutive cells of one row share a single row record; the
  // reader rejects a cell that comes before any row record.
  if (row != row_) {
    row_ = row;
    emit(kRow);
    emit(row);
  }
  emit(kCell);
  // The column travels as one byte; the reader accepts only 1 to kMaxReadColumns.
  emit(static_cast<std::uint8_t>(column));
  emit(kind);
  if (holdsText(kind)) emitText(text);
  else emit(value);
  ++cells_;
  if (buffer_.size() >= kWriteBuffer) flush();
}

bool WireWriter::end() {
  emit(kEnd);
  // The trailer's count lets the reader confirm that every cell arrived.
  emit(cells_);
  return flush();
}

void WireWriter::fail(std::string_view reason, std::optional<WorkbookRefused::Why> why) {
  emit(kFailure);
  // 0 marks a plain failure; otherwise the WorkbookRefused reason's value, which the reader maps
  // back.
  emit(static_cast<std::uint8_t>(why ? static_cast<std::uint8_t>(*why) : 0));
  emitText(reason);
  flush();
}

Sheet readSheetWire(WireSource& in, const SheetRange& range) {
  WireReader wire(in);
  for (char c : kHeader)
    if (wire.get<char>() != c) WireReader::malformed();
  SheetBuilder sheet(range);
  // Row 0 means no row record has been read yet.
  std::int32_t row = 0;
  std::uint64_t cells = 0;
  for (;;) {
    switch (wire.get<std::uint8_t>()) {
      case kName:
        sheet.name(wire.text());
        break;
      case kRow:
        row = wire.get<std::int32_t>();
        if (row < 1 || row > kMaxSheetRows) WireReader::malformed();
        break;
      case kCell: {
        const int column = wire.get<std::uint8_t>();
        const auto kind = static_cast<CellKind>(wire.get<std::uint8_t>());
        if (row == 0 || column < 1 || column > kMaxReadColumns) WireReader::malformed();
        // Text kinds carry a length-prefixed text; Number, Date and Boolean carry a double; any
        // other kind byte is malformed.
        if (holdsText(kind))
          sheet.add(row, column, kind, 0, wire.text());
        else if (kind == CellKind::Number || kind == CellKind::Date || kind == CellKind::Boolean)
          sheet.add(row, column, kind, wire.get<double>(), {});
        else
          WireReader::malformed();
        ++cells;
        break;
      }
      case kEnd:
        // The count must equal the cells read, and nothing may follow the trailer.
        if (wire.get<std::uint64_t>() != cells || !wire.atEnd()) WireReader::malformed();
        return std::move(sheet).finish();
      case kFailure: {
        const auto why = wire.get<std::uint8_t>();
        const std::string reason(wire.text());
        if (!wire.atEnd()) WireReader::malformed();  // the reason is the reader's last word, as the trailer is
        // A why of 0 becomes a SheetError; only OldVersion and Password become WorkbookRefused,
        // and any other value is malformed.
        if (why == 0) throw SheetError(reason);
        if (why == static_cast<std::uint8_t>(WorkbookRefused::Why::OldVersion) ||
            why == static_cast<std::uint8_t>(WorkbookRefused::Why::Password))
          throw WorkbookRefused(static_cast<WorkbookRefused::Why>(why), reason);
        WireReader::malformed();
      }
      default:
        WireReader::malformed();
    }
  }
}

}  // namespace kv::sheet
