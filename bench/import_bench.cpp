// The recipe import as the user runs it from the recipe service window (F7, then Yes twice): a workbook of
// 32767 lines read back into ".REC", on the headless back end (arg 0) and on the desktop back end (arg 1),
// where the window's title shows how far the import has come.
#include <benchmark/benchmark.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>

#include "files/files.h"
#include "qt_application.h"
#include "recipe/definition_workbook.h"
#include "recipe/windows.h"
#include "records/kalvor3.h"
#include "support/company.h"
#include "support/recipes.h"
#include "ui/headless_driver.h"
#include "ui/input.h"
#include "ui/qt/desktop.h"
#include "ui/qt/desktop_backend.h"
#include "ui/ui.h"

namespace {

using namespace kv;

constexpr std::int32_t kLines = 32767;

// A recipe store of 32767 lines and the workbook it was exported to, as "KLVR952.XLS".
struct RecipeStore {
  testing::TempFolder folder;
  RecipeStore() {
    {
      testing::Company c;
      const std::int16_t p = c.add("POMPA", "Pompa");
      c.add("MİL", "Mil", 4);
      testing::RecipeFile recipes(c);
      recipes.define(p, {{"MİL", 2, 1.5f}});
      recipes.padTo(kLines);
    }
    std::filesystem::rename(folder.path() / exportDefinitionWorkbook("KLVR952", false).file,
                            folder.path() / "KLVR952.XLS");
    registerRecipeWindows();
    KALVOR3 = Kalvor3{};
    KALVOR3.CompanyName = "KLVR952";
  }
};

void BM_RecipeImportFromTheWindow(benchmark::State& state) {
  RecipeStore store;
  const bool desktop = state.range(0) == 1;
  if (desktop) bench::qtApplication();
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<ui::HeadlessDriver> headless;
    std::unique_ptr<ui::desktop::DesktopSession> session;
    // Every message box is answered with its first button, Evet, as soon as it is up.
    QTimer yes;
    if (desktop) {
      session = std::make_unique<ui::desktop::DesktopSession>();
      session->app().forms().show("frmRServis");
      session->backend().flush();
      QObject::connect(&yes, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->defaultButton()->click();
      });
      yes.start(1);
    } else {
      headless = std::make_unique<ui::HeadlessDriver>();
      headless->start("frmRServis");
      headless->answer(MsgAnswer::Yes);
      headless->answer(MsgAnswer::Yes);
    }
    state.ResumeTiming();
    if (desktop)
      session->app().deliver([&] { ui::Input::keyDown(*session->app().forms().visible(), ui::Key::F7, 0); });
    else
      headless->key(ui::Key::F7);
    state.PauseTiming();
    if (recordCountByName("KLVR952.REC", RecipeRecord::Length, kMaxRecords32) != kLines)
      state.SkipWithError("the import failed");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RecipeImportFromTheWindow)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
