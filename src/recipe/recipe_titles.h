// The titles the windows show of the recipe engines' stages: the engines report stages, and these turn
// them into the window's title texts (and, for the analysis window and the report dialog's export, a
// failure into a message box). The analysis window shows every one of them; the report dialog and the recipe editor show a tree's and a
// total consumption's through the report preparation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/messages.h"
#include "recipe/definition_rebuild.h"
#include "recipe/level_build.h"
#include "recipe/recipe_files.h"
#include "recipe/total_consumption.h"
#include "recipe/working_copy.h"

namespace kv {

// Tells in `box` that a run failed, its title's `failure` followed by the file that failed it and why, after
// a beep: where the title alone would leave the user thinking nothing happened (the report dialog's export,
// of which no workbook comes). Nothing without a box or a cause.
void tellFileFailure(MessageSink* box, const std::string& failure, const FileError* cause);

// A level build's titles. A failure shows in the title, without its cause, and stays there: a run that
// goes on past it ends on it too, since the title is all that tells the user the tree is incomplete. With
// a `failureBox`, the run's first file that failed is told there too once the run is over.
class LevelBuildTitles : public LevelBuildReport {
 public:
  explicit LevelBuildTitles(ProgressSink& title, MessageSink* failureBox = nullptr)
      : title_(title), failureBox_(failureBox) {}
  void started() override;
  void walked() override;
  void rollingUp() override;
  void failed(const FileError* cause) override;
  void ended(bool ranThrough) override;

 protected:
  ProgressSink& title_;

 private:
  MessageSink* failureBox_;
  bool failed_ = false;
  std::optional<FileError> cause_;  // the run's first file that failed
};

// The analysis window's (F5 and the full refresh): a failure is a beep and a message box, which tells the
// file that failed, and the title goes back to the program's.
class AnalysisLevelTitles : public LevelBuildTitles {
 public:
  AnalysisLevelTitles(ProgressSink& title, MessageSink& messages) : LevelBuildTitles(title), messages_(messages) {}
  void failed(const FileError* cause) override;

 private:
  MessageSink& messages_;
};

// A total consumption's titles; the report dialog also shows the program's title between the flattening
// and the adding up. With a `failureBox`, a file that failed the run is told there too.
class TotalConsumptionTitles : public TotalConsumptionReport {
 public:
  TotalConsumptionTitles(ProgressSink& title, bool showsFlattened, MessageSink* failureBox = nullptr)
      : title_(title), showsFlattened_(showsFlattened), failureBox_(failureBox) {}
  void started() override;
  void flattened() override;
  void ended(TotalConsumptionOutcome outcome, const FileError* cause) override;

 private:
  ProgressSink& title_;
  bool showsFlattened_;
  MessageSink* failureBox_;
};

// The working copy's titles: the lines passed over and the lines copied are counted in the title.
class WorkingCopyTitles : public WorkingCopyReport {
 public:
  explicit WorkingCopyTitles(ProgressSink& title) : title_(title) {}
  void started() override;
  void headKnown() override;
  void passedOver(std::int32_t line) override;
  void copied(std::int32_t lines) override;
  void ended() override;

 private:
  ProgressSink& title_;
};

// A definition store's rebuild titles, named after the store; the product worked on is shown by its
// record in the company's ".DAT".
class RebuildTitles : public RebuildReport {
 public:
  RebuildTitles(ProgressSink& title, RecipeFileKind store, const std::string& company)
      : title_(title), recipes_(store == RecipeFileKind::Recipes), company_(company) {}
  void started() override;
  void productDone(std::int16_t record) override;
  void copied() override;
  void finished() override;
  void ended() override;

 private:
  ProgressSink& title_;
  bool recipes_;
  std::string company_;
};

// The full refresh's title as it comes to product `record`.
std::string costRefreshTitle(std::int16_t record);

}  // namespace kv
