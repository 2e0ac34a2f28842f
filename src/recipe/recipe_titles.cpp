/*
 * Turns the stages reported by the level build, total consumption, working copy and definition
 * rebuild into title texts on a ProgressSink, and turns file failures into message boxes.
 * LevelBuildTitles keeps state across one run. Its started clears the failure flag and cause,
 * failed sets the flag and keeps the first cause, and ended reads both to choose the closing title
 * and what the box tells. AnalysisLevelTitles overrides only failed and tells each failure at once
 * in its own box. The other titles classes keep no state between calls.
 */
#include "recipe/recipe_titles.h"

#include "base/numbers.h"
#include "base/program_title.h"
#include "base/text.h"
#include "files/file_error_message.h"

namespace kv {

namespace {

const char* const kBetaTitle = " " KV_PROGRAM_TITLE " BETA";
const char* const kFinalTitle = " " KV_PROGRAM_TITLE "  BETA";
std::string levelFailureText() { return "Kademe işlemleri esnasında hata oluştu..."_w; }

}  // namespace

// Without a box or a cause nothing happens, not even the beep.
void tellFileFailure(MessageSink* box, const std::string& failure, const FileError* cause) {
  if (!box || !cause) return;
  box->beep();
  tell(*box, fileErrorMessageAfter(failure, *cause), MsgIcon::Exclamation);
}

// ---- Level build ----

void LevelBuildTitles::started() {
  // Resetting here keeps a failure from an earlier run on the same object out of this run's titles
  // and box.
  failed_ = false;
  cause_.reset();
  title_.progress("Kademe işlemleri başladı..."_w);
}

void LevelBuildTitles::walked() {
  // After a failure, the end of the walk leaves the failure text in the title.
  if (!failed_) title_.progress(kBetaTitle);
}

void LevelBuildTitles::rollingUp() { title_.progress("İlgili reçete maliyetleri hesaplanıyor..."_w); }

void LevelBuildTitles::failed(const FileError* cause) {
  failed_ = true;
  // Only the first file cause is kept; later failures rewrite the title but not the cause.
  if (cause && !cause_) cause_ = *cause;
  title_.progress(levelFailureText());
}

void LevelBuildTitles::ended(bool ranThrough) {
  // A run cut short keeps the title that failed set; a run that went on past a failure ends on the
  // failure text.
  if (ranThrough) title_.progress(failed_ ? levelFailureText() : kFinalTitle);
  tellFileFailure(failureBox_, levelFailureText(), cause_ ? &*cause_ : nullptr);
}

// The base failure flag and cause stay unset here, so ended shows the final title and tells no
// box, because no failure box was passed to the base.
void AnalysisLevelTitles::failed(const FileError* cause) {
  messages_.beep();
  messages_.message(cause ? fileErrorMessageAfter(levelFailureText(), *cause).text : levelFailureText(),
                    MsgButtons::Ok, MsgIcon::Exclamation, " " KV_PROGRAM_TITLE "  ANALİZ"_w);
  title_.progress(kFinalTitle);
}

// ---- Total consumption ----

void TotalConsumptionTitles::started() { title_.progress("Toplam listeleme işlemleri başladı..."_w); }

void TotalConsumptionTitles::flattened() {
  // With showsFlattened set, the program's title shows only until the next line overwrites it.
  if (showsFlattened_) title_.progress(kBetaTitle);
  title_.progress(" Toplam listeleme işlemleri devam ediyor..."_w);
}

void TotalConsumptionTitles::ended(TotalConsumptionOutcome outcome, const FileError* cause) {
  const std::string failure = "Toplam listeleme işlemleri esnasında hata oluştu..."_w;
  // Only Failed ends on the failure text; Empty and Built both end on the program's title.
  title_.progress(outcome == TotalConsumptionOutcome::Failed ? failure : std::string(kFinalTitle));
  tellFileFailure(failureBox_, failure, cause);
}

// ---- Working copy ----

void WorkingCopyTitles::started() { title_.progress("Listeye dönüştürme işlemi başladı..."_w); }
void WorkingCopyTitles::headKnown() { title_.progress("İşlem devam ediyor..."_w); }
void WorkingCopyTitles::passedOver(std::int32_t line) { title_.progress(std::to_string(line)); }
void WorkingCopyTitles::copied(std::int32_t lines) { title_.progress(std::to_string(lines)); }
void WorkingCopyTitles::ended() { title_.progress(kBetaTitle); }

// ---- Definition store rebuild ----

void RebuildTitles::started() {
  title_.progress(recipes_ ? "Reçetelerin yenilenmesi işlemi başladı..."_w : "Listelerin yenilenmesi işlemi başladı..."_w);
}

void RebuildTitles::productDone(std::int16_t record) {
  // The company name, then ".DAT" and the label, then the record number in decimal.
  title_.progress(company_ + ".DAT  Kayıt Numarası="_w + std::to_string(record));
}

void RebuildTitles::copied() {
  title_.progress(recipes_ ? "Reçetelerin yenilenmesi işlemi devam ediyor..."_w
                           : "Listelerin yenilenmesi işlemi devam ediyor..."_w);
}

void RebuildTitles::finished() {
  title_.progress(recipes_ ? "Reçetelerin yenilenmesi işlemi tamamlandı..."_w
                           : "Listelerin yenilenmesi işlemi tamamlandı..."_w);
}

void RebuildTitles::ended() { title_.progress(kBetaTitle); }

// ---- Full refresh ----

std::string costRefreshTitle(std::int16_t record) {
  return "Kayıt"_w + recordNumberText(record) + " yenilemeye hazırlanıyor..."_w;
}

}  // namespace kv
