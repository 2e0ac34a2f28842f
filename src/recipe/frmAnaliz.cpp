/*
 * Shows one product of the company's product file at a time, in eleven captioned frames with a
 * code box and eight commands that function keys also reach. Form_Load opens the product file and
 * sets ActivationPending. The first Form_Activate after that clamps CurrentRecord, calls
 * handleServiceRequest and shows the product; every activation re-checks the recipe file for the
 * costing and print buttons. Navigation keys go through stepTo to ShowProduct, which moves past
 * deleted records with liveFrom before filling the labels and the caption.
 */
#include "recipe/frmAnaliz.h"

#include <initializer_list>
#include <utility>

#include "base/numbers.h"
#include "base/program_title.h"
#include "recipe/recipe_files.h"
#include "records/kalvor3.h"

namespace kv {

using namespace ui;

frmAnaliz::frmAnaliz() {
  Caption = " " KV_PROGRAM_TITLE "  BETA"_w;
  KeyPreview = true;
  // The close box acts as Çıkış, like Escape outside search mode.
  closeBoxRuns([this] { cmdCikis_Click(); });
  layOut();
  wireEvents();
}

void frmAnaliz::layOut() {
  Move(0, 0, 640, 362);

  struct Field {
    Frame* frame;
    Control* content;
    const char* caption;
    int left, top, width;
  };
  // Two columns, at 12 and at 324, each 304 wide, with rows 60 apart. Birim (96 wide) and Ürün
  // Gurubu share the left column: the group starts at 12 + 104 and is 304 - 104 = 200 wide, so it
  // ends at 316, as the full-width frames do.
  const int lx = 12, rx = 324, cw = 304;
  const Field fields[] = {
      {&FrameKod, &txtKod, "Kalvor Kodu", lx, 8, cw},
      {&FrameAd, &lblAd, "Kalvor Adı", rx, 8, cw},
      {&FrameBirim, &lblBirim, "Birim", lx, 68, 96},
      {&FrameUrunGrubu, &lblUrunGrubu, "Ürün Gurubu", lx + 104, 68, cw - 104},
      {&FrameOzelKod, &lblOzelKod, "Özel Kod", rx, 68, cw},
      {&FrameMaliyet, &lblMaliyet, "Reçete Maliyeti", lx, 128, cw},
      {&FrameMalTar, &lblMalTar, "Hesaplama Tarihi", rx, 128, cw},
      {&FrameStatikMaliyet, &lblStatikMaliyet, "Giriş Maliyeti", lx, 188, cw},
      {&FrameStatikMTarih, &lblStatikMTarih, "Maliyet Giriş Tarihi", rx, 188, cw},
      {&FrameOlTarih, &lblOlTarih, "Oluşturma Tarihi", lx, 248, cw},
      {&FrameStatikTarih, &lblStatikTarih, "Aktif Tarih", rx, 248, cw},
  };
  for (const Field& f : fields) {
    f.frame->Move(f.left, f.top, f.width, 54);
    f.frame->Caption = w(f.caption);
    // The content sits 10 in from each side and 20 below the frame's top, so a 304-wide frame
    // holds a 284-wide control.
    f.content->Move(10, 20, f.width - 20, 26);
  }
  txtKod.MaxLength = 20;
  txtKod.FontBold = true;
  txtKod.TabIndex = 0;

  // The commands in the order of their function keys, which is also the Tab order after the code box.
  const std::pair<CommandButton*, const char*> commands[] = {
      {&cmdAraBul, "Arama "}, {&cmdRecete, "Reçete"}, {&cmdListe, "Liste"},   {&cmdPrint, "Yazdır"},
      {&cmdHesap, "Hesaplat"}, {&cmdServis, "Servis"}, {&cmdYardim, "Yardım"}, {&cmdCikis, "Çıkış"}};
  for (int i = 0; i < 8; ++i) {
    CommandButton& b = *commands[i].first;
    // Buttons step 78 and are 72 wide: the eighth, at i = 7, spans 558 to 630 inside the 640-wide
    // window.
    b.Move(lx + i * 78, 316, 72, 34);
    b.Caption = w(commands[i].second);
    b.TabIndex = i + 1;
  }
}

void frmAnaliz::wireEvents() {
  for (Control* c : std::initializer_list<Control*>{&txtKod, &cmdAraBul, &cmdCikis, &cmdListe, &cmdPrint,
                                                    &cmdRecete, &cmdServis, &cmdYardim})
    c->KeyDown = [this](int& k, int) { HandleFunctionKey(k); };
  // While Hesaplat has the focus, every key beeps before it is dispatched, including keys that are
  // not commands.
  cmdHesap.KeyDown = [this](int& k, int) {
    Beep();
    HandleFunctionKey(k);
  };
  txtKod.KeyPress = [this](int& k) { txtKod_KeyPress(k); };
  cmdAraBul.Click = [this] { cmdAraBul_Click(); };
  cmdHesap.Click = [this] { cmdHesap_Click(); };
  cmdRecete.Click = [this] { cmdRecete_Click(); };
  cmdListe.Click = [this] { cmdListe_Click(); };
  cmdPrint.Click = [this] { cmdPrint_Click(); };
  cmdServis.Click = [this] { cmdServis_Click(); };
  cmdYardim.Click = [this] { cmdYardim_Click(); };
  cmdCikis.Click = [this] { cmdCikis_Click(); };
}

std::string frmAnaliz::analysisTitle() { return " " KV_PROGRAM_TITLE " ANALİZ"_w; }

// ---- Lifecycle ----

void frmAnaliz::Form_Load() {
  centreOnScreen(*this);
  // Without its product file the window has nothing to show: it is told once, and the program leaves the
  // company for the start-up dialog.
  try {
    Products.open(KALVOR3.CompanyName);
  } catch (const FileError& e) {
    LeaveCompany(*this, e);
    return;
  }

  // Each load starts the active recipe date from the static date and clears any service job.
  KALVOR3.RecipeDate = KALVOR3.StaticDate;
  KALVOR3.ServiceRequest = RecipeServiceJob::None;
  // Only the first activation after a load clamps the record, handles the service request and
  // shows the product; later activations only refresh the two buttons.
  ActivationPending = true;
  CurrentRecord = KALVOR3.CurrentRecordNumber;
}

void frmAnaliz::Form_Activate() {
  if (LeavingCompany()) return;
  // Costing and reports need the recipe file, found as its opening finds it, in any letter case.
  const bool haveRecipes = fileExists(companyFileName(Products.company(), RecipeFileKind::Recipes));
  // Both buttons are set on every activation, so they follow the recipe file appearing or going
  // away.
  cmdHesap.Enabled = haveRecipes;
  cmdPrint.Enabled = haveRecipes;

  if (!ActivationPending) return;
  ActivationPending = false;
  // Zero or a record past the end goes to the last record: with 40 products, 55 becomes 40.
  if (CurrentRecord > Products.count() || CurrentRecord == 0) CurrentRecord = Products.count();
  Beep();
  handleServiceRequest();
  Caption = analysisTitle();
  // The next ShowProduct keeps the analysis title instead of the record counter, and clears this
  // flag.
  KeepTitle = true;
  ShowProduct();
  txtKod.SetFocus();
}

void frmAnaliz::Form_Click() {
  Beep();
  // In search mode a click only beeps.
  if (SearchMode) return;
  ShowProduct();
  txtKod.SetFocus();
}

// Every typed character passes here first.
void frmAnaliz::Form_KeyPress(int& KeyAscii) {
  typeOSlashForEAcute(KeyAscii);
  if (KeyAscii != Key::Escape) return;
  // The Escape is swallowed, so no control receives it after the form.
  KeyAscii = 0;
  if (SearchMode)
    ShowProduct();
  else
    cmdCikis_Click();
}

void frmAnaliz::Form_Unload(int& Cancel) {
  (void)Cancel;
  // Cancel is never set, so unloading always goes on, and the product file is closed.
  Products.close();
}

// ---- Keys ----

void frmAnaliz::HandleFunctionKey(int KeyCode) {
  // F7 to F9 and F11 do nothing. F12 only beeps, and Home and End need at least one product.
  switch (KeyCode) {
    case Key::F1: cmdAraBul_Click(); break;
    case Key::F2: cmdRecete_Click(); break;
    case Key::F3: cmdListe_Click(); break;
    case Key::F4: cmdPrint_Click(); break;
    case Key::F5: cmdHesap_Click(); break;
    case Key::F6: cmdServis_Click(); break;
    case Key::F10: cmdYardim_Click(); break;
    case Key::F12: Beep(); break;
    case Key::Home: stepTo(1, Products.count() >= 1); break;
    case Key::End: stepTo(Products.count(), Products.count() >= 1); break;
    // The arithmetic is done in int, so it is cast back. From record 1 the step is refused, and
    // PageDown is refused at the last record.
    case Key::PageUp: stepTo(static_cast<std::int16_t>(CurrentRecord - 1), CurrentRecord >= 2); break;
    case Key::PageDown: stepTo(static_cast<std::int16_t>(CurrentRecord + 1), CurrentRecord < Products.count()); break;
    default: break;
  }
}

// A navigation key: to `record` when the step is possible, else a beep and the window's title.
void frmAnaliz::stepTo(std::int16_t record, bool possible) {
  if (possible) {
    CurrentRecord = record;
    ShowProduct();
  } else {
    Beep();
    Caption = analysisTitle();
  }
  txtKod.SetFocus();
}

// ---- Display ----

void frmAnaliz::ShowProduct() {
  // ActiveRecordNumber keeps the record as asked, before the clamping and the skip past deleted
  // records below.
  ActiveRecordNumber = CurrentRecord;
  SearchMode = false;
  if (CurrentRecord > Products.count() || CurrentRecord < 1) {
    // With an empty product file it beeps and leaves the display as it was.
    if (Products.count() < 1) {
      Beep();
      return;
    }
    CurrentRecord = Products.count();
  }
  // A deleted record gives its place to the next live one; the display keeps its content when none follows.
  const std::int16_t live = Products.liveFrom(CurrentRecord);
  if (live == 0) {
    // The record is set to the last one, so the next step starts from the end.
    CurrentRecord = Products.count();
    Beep();
    MsgBox("Geçerli kayıt olmadığı için görüntülenemiyor..."_w, MsgButtons::Ok, MsgIcon::Exclamation, "! HATA !");
    return;
  }
  CurrentRecord = live;
  Product = Products.read(CurrentRecord);
  showProductFields();
  if (KeepTitle) {
    KeepTitle = false;
    return;
  }
  // For record 7 of 40 the caption is the counter text of 7, then " /" and that of 40.
  Caption = " KALVOR 952  Kayıt :"_w + recordNumberText(CurrentRecord) + " /" + recordNumberText(Products.count());
}

void frmAnaliz::showProductFields() {
  txtKod.Text = trim(Product.Code.view());
  lblAd.Caption = trim(Product.Name.view());
  lblBirim.Caption = trim(Product.Unit.view());
  lblUrunGrubu.Caption = trim(Product.ProductGroup.view());
  lblOzelKod.Caption = trim(Product.SpecialCode.view());
  lblMaliyet.Caption = currencyText(Product.RecipeCost);
  lblMalTar.Caption = DateToTurkishText(Product.RecipeDate.view());
  lblStatikMaliyet.Caption = currencyText(Product.Cost);
  lblStatikMTarih.Caption = DateToTurkishText(Product.UpdatedDate.view());
  lblOlTarih.Caption = DateToTurkishText(Product.CreatedDate.view());
  // The active date is the shared recipe date, not a field of the product.
  lblStatikTarih.Caption = DateToTurkishText(KALVOR3.RecipeDate);
}

void frmAnaliz::ClearProductDisplay() {
  // The caption follows SearchMode, which this method does not change.
  Caption = SearchMode ? " " KV_PROGRAM_TITLE " BETA [ Kayıt Arama ]"_w : " " KV_PROGRAM_TITLE " BETA"_w;
  txtKod.Text = "";
  for (Label* l : {&lblAd, &lblBirim, &lblUrunGrubu, &lblOzelKod, &lblMaliyet, &lblMalTar, &lblStatikMaliyet,
                   &lblStatikMTarih, &lblOlTarih, &lblStatikTarih})
    l->Caption = "";
}

// This window's own date form: "5 Mart 2008", without the blanks around the shared long form.
std::string frmAnaliz::DateToTurkishText(Date d) const {
  return std::to_string(d.day()) + " " + turkishMonthName(d.month()) + recordNumberText(d.year());
}

// A record's date text; one that is no date (a blank field) is shown as it stands.
std::string frmAnaliz::DateToTurkishText(std::string_view recordDate) const {
  // A text that parseShortDate rejects, such as a blank field, is returned unchanged.
  if (auto d = parseShortDate(recordDate)) return DateToTurkishText(*d);
  return std::string(recordDate);
}

}  // namespace kv
