// The titles the report dialog shows of the reports engines' stages: the list working copy reports its
// stages, and these turn them into the window's title texts.
#pragma once

#include <cstdint>

#include "base/messages.h"
#include "reports/list_working_copy.h"

namespace kv {

// The list working copy's titles: the lines of ".LTD" passed over are counted in the title. With a
// `failureBox`, a file that failed the copy is told there too (tellFileFailure).
class ListWorkingCopyTitles : public ListWorkingCopyReport {
 public:
  explicit ListWorkingCopyTitles(ProgressSink& title, MessageSink* failureBox = nullptr)
      : title_(title), failureBox_(failureBox) {}
  void started() override;
  void passedOver(std::int32_t line) override;
  void ended(ListWorkingCopyOutcome outcome, const FileError* cause) override;

 private:
  ProgressSink& title_;
  MessageSink* failureBox_;
};

}  // namespace kv
