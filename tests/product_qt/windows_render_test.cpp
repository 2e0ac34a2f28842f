// The product windows on the desktop back end under Qt's offscreen platform: each renders to an image.
#include <QComboBox>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <filesystem>

#include "desktop_test.h"
#include "files/files.h"
#include "lists/windows.h"
#include "product/frmKalvor.h"
#include "product/windows.h"
#include "recipe/windows.h"
#include "records/kalvor3.h"
#include "support/company.h"
#include "ui/qt/key_map.h"

namespace kv::ui::desktop::testing {
namespace {

// Each test starts from a fresh Kalvor3 global, with the product, recipe and list windows
// registered, so that any form a test names can be shown by that name.
class ProductWindowsOnTheDesktop : public ::testing::Test {
 protected:
  ProductWindowsOnTheDesktop() {
    KALVOR3 = Kalvor3{};
    registerProductWindows();
    registerRecipeWindows();
    registerListWindows();
  }
  // Looks the form up by name and grabs its widget into an image. A form with no widget gives a
  // null image, which the tests count as a failure to render.
  QImage render(std::string_view name) {
    Form& form = session.app().forms().get(name);
    QWidget* w = session.widgetOf(form);
    if (!w) return {};
    return w->grab().toImage();
  }

  // Members are built in declaration order, so the temporary folder and the Qt application exist
  // before the session. The session is also the first member torn down.
  kv::testing::TempFolder folder;
  QApplication& qt = qtApplication();
  DesktopSession session;
};

TEST_F(ProductWindowsOnTheDesktop, TheStartDialogAndTheMainWindowRender) {
  {
    // The helper lives only inside this block, so it is gone before any window is run. The company
    // holds one product, KASNAK.
    kv::testing::Company c;
    c.add("KASNAK", "Kasnak", 1);
  }
  session.app().run([] { forms().show("frmStart"); });
  QImage start = render("frmStart");
  ASSERT_FALSE(start.isNull());

  // The main window reads the company name and current record from the global, and its kept state
  // picks the tab, so all three are set before it is shown.
  KALVOR3.CompanyName = "KLVR952";
  KALVOR3.CurrentRecordNumber = 1;
  session.app().forms().kept<MainWindowKept>("frmKalvor").CurrentTab = 1;
  // The start dialog is unloaded and the main window is shown within one run, so a form stays
  // shown throughout.
  session.app().run([] {
    forms().unload("frmStart");
    forms().show("frmKalvor");
  });
  QImage main = render("frmKalvor");
  ASSERT_FALSE(main.isNull());
}

// As a new user would: the name typed at once replaces the offered one, and Enter accepts it.
TEST_F(ProductWindowsOnTheDesktop, TheStartDialogTakesATypedNameAndEnter) {
  session.app().run([] { forms().show("frmStart"); });
  Form& start = session.app().forms().get("frmStart");
  // Combo1 is a combo box, and its line edit gets the keys directly, as typing would.
  QLineEdit* edit = qobject_cast<QComboBox*>(session.widgetOf(*start.control("Combo1")))->lineEdit();
  const auto press = [&](int key, const QString& text) {
    // Only a key press, carrying its text, is sent straight to the edit; no key release follows
    // it.
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(edit, &down);
  };
  press(Qt::Key_A, QStringLiteral("a"));
  press(Qt::Key_C, QStringLiteral("c"));
  EXPECT_EQ(edit->text(), QStringLiteral("ac"));
  press(Qt::Key_Return, QStringLiteral("\r"));
  // The typed "ac" is stored upper-cased as the company name, and after Enter the main window is
  // the visible form.
  EXPECT_EQ(KALVOR3.CompanyName, "AC");
  ASSERT_NE(session.app().forms().visible(), nullptr);
  EXPECT_EQ(session.app().forms().visible()->Name(), "frmKalvor");
}

TEST_F(ProductWindowsOnTheDesktop, TheWindowsTheMainWindowHandsOverToRender) {
  {
    kv::testing::Company c;
    c.add("KASNAK", "Kasnak", 1);
  }
  KALVOR3.CompanyName = "KLVR952";
  KALVOR3.CurrentRecordNumber = 1;
  // Each window is shown, rendered and checked for a window icon, one window at a time.
  for (const char* name :
       {"frmAnaliz", "frmDizgi", "frmIslemler", "frmServis", "frmTarih", "frmDoviz", "frmRServis"}) {
    session.app().run([name] { forms().show(name); });
    EXPECT_FALSE(render(name).isNull()) << name;
    EXPECT_FALSE(session.widgetOf(session.app().forms().get(name))->windowIcon().isNull()) << name;
    // The start dialog is shown before the window is unloaded so that some form is always visible.
    // closeAllFiles lets the next window start with no files open.
    session.app().run([name] {
      forms().show("frmStart");
      forms().unload(name);
    });
    closeAllFiles();
  }
}

// The texts take the room the windows were laid out for: every text of the list grid of each kind, codes
// of 20 characters among them, within its column as the grid draws it; a code of 13 characters in the
// recipe editor's header on one line.
TEST_F(ProductWindowsOnTheDesktop, TextsFitTheRoomTheWindowsGiveThem) {
  {
    kv::testing::Company c;
    // Codes of 20 digits and of 20 wide letters, plus a 32-letter name with Turkish letters, are
    // the widest texts the list must hold.
    c.add("12345678901234567890", "ABCÇDEFGĞHIİJKLMNOÖPQRSŞTUÜVWXYZ", 1);
    c.add("MWMWMWMWMWMWMWMWMWMW", "Kasnak", 1);
    c.add("ÜRÜN-POMPA-01", "Pompa", 1);
  }
  KALVOR3.CompanyName = "KLVR952";
  // An empty form that stays visible while the list window is unloaded.
  registerForm("frmProbe", [] { return std::make_unique<Form>(); });  // shown while the grid goes
  for (std::int16_t kind = 1; kind <= 4; ++kind) {
    // Each kind gets a fresh .LST copy of the company's .DAT file.
    std::filesystem::copy_file(folder.path() / "KLVR952.DAT", folder.path() / "KLVR952.LST");
    KALVOR3.List.ListKind = kind;
    session.app().run([] { forms().show("frmListe"); });
    const auto& grid = static_cast<FlexGrid&>(*session.app().forms().get("frmListe").control("MSFlexGrid1"));
    const QFontMetricsF drawn(session.widgetOf(grid)->font());
    // Every cell's text, measured in the grid's own font with a margin on each side, must fit
    // within its column width.
    for (int r = 0; r < grid.Rows(); ++r)
      for (int c = 0; c < grid.Cols(); ++c)
        EXPECT_LE(drawn.horizontalAdvance(toQString(grid.TextMatrix(r, c))) + 2 * FlexGrid::kCellMargin, grid.ColWidth(c))
            << "kind " << kind << ", cell " << r << "," << c;
    session.app().run([] {
      forms().show("frmProbe");
      forms().unload("frmListe");
    });
  }
  // Record 3 is the product with the 13-character code, added third above.
  KALVOR3.Job.ActiveRecordNumber = 3;
  session.app().run([] { forms().show("frmRecete"); });
  auto* header = qobject_cast<QLabel*>(session.widgetOf(*session.app().forms().get("frmRecete").control("LblAnaKod")));
  // The text is asserted first so that the width check below measures that code and no other text.
  ASSERT_EQ(header->text(), QStringLiteral("ÜRÜN-POMPA-01"));
  EXPECT_LE(QFontMetricsF(header->font()).horizontalAdvance(header->text()), header->contentsRect().width());
}

}  // namespace
}  // namespace kv::ui::desktop::testing
