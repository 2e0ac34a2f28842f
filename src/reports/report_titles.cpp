/*
 * Turns the list working copy's stage reports into window titles: a working message when it
 * starts, each passed-over line's record number, then the failure text or the program title at the
 * end.
 */
#include "reports/report_titles.h"

#include <string>

#include "base/numbers.h"
#include "base/program_title.h"
#include "base/text.h"
#include "recipe/recipe_titles.h"

namespace kv {

void ListWorkingCopyTitles::started() { title_.progress("Liste işlemleri yapılıyor..."_w); }

void ListWorkingCopyTitles::passedOver(std::int32_t line) { title_.progress(recordNumberText(line)); }

void ListWorkingCopyTitles::ended(ListWorkingCopyOutcome outcome, const FileError* cause) {
  const std::string failure = "Liste işlemleri esnasında hata oluştu..."_w;
  // A finished run, whether copied or with nothing to list, puts the program title back; only a
  // failed run keeps the failure text, which tellFileFailure also receives.
  title_.progress(outcome == ListWorkingCopyOutcome::Failed ? failure : std::string(" " KV_PROGRAM_TITLE " BETA"));
  tellFileFailure(failureBox_, failure, cause);
}

}  // namespace kv
