// The product workbook: the records of the chosen tab out to a new workbook ("Excel'e"), and the product
// file rebuilt from the workbook "KLVR952.XLS" of the working folder ("Excel'den").
#include "base/program_title.h"
#include "files/file_error_message.h"
#include "product/frmKalvor.h"
#include "product/product_workbook.h"
#include "sheet/workbook_messages.h"

namespace kv {

using namespace ui;


// Acts only when a record is shown and the product file counts at least two records; on Yes the
// caption reports the export while it runs, and showRecordTitle puts the shown record's title back
// afterwards.
void frmKalvor::cmdExport_Click() {
  Beep();
  if (RecordShown < 1 || Products.count() < 2) return;
  const MsgAnswer answer =
      MsgBox(Products.company() + ".DAT dosyasındaki kayıtları Excel dosyasına aktarmak istiyormusunuz?"_w,
             MsgButtons::YesNo, MsgIcon::Question, "EXCEL'e Export"_w);
  if (answer == MsgAnswer::Yes) {
    Caption = " EXCEL'e aktarma yapılıyor... (Lütfen bekleyin...)"_w;
    ExportProductsToExcel();
    showRecordTitle(RecordShown);
  }
  // Focus returns to the code box whether or not the export was chosen.
  bilKod.SetFocus();
}

void frmKalvor::ExportProductsToExcel() {
  Beep();
  // Recounted first, so the empty-file check uses the file's count as it is now and not the form's
  // last count.
  Products.recount();
  if (Products.count() < 1) {
    tell(*this, sheet::nothingToExportMessage(), MsgIcon::Stop);
    return;
  }
  // The busy pointer lives only inside the lambda, so it covers writing the workbook of the
  // selected tab and nothing after it.
  sheet::exportAndTell(*this, [this] {
    BusyPointer busy(*this);
    return exportProductWorkbook(Products, selectedTab());
  });
}

void frmKalvor::cmdImport_Click() {
  Beep();
  // The import needs the workbook under its fixed name in the working folder; without it the user
  // is told which name and format are expected, and nothing is asked.
  if (!fileExists(kTransferWorkbook)) {
    MsgBox(Products.company() +
               ".DAT dosyasının Excel karşılığı 'KLVR952.XLS' çalışma dizininde bulunamadı!\r\rData dosyasının "
               "Excel'den yüklenebilmesi için gerekli XLS dosyasının Excel'e export yapılarak elde edilen XLS "
               "dosyasıyla aynı formatta olması ve KALVOR 952 programının çalışma dizininde 'KLVR952.XLS' adıyla "
               "bulunması gerekmektedir..."_w,
           MsgButtons::Ok, MsgIcon::Exclamation, " EXCEL'den Import yapılamıyor..."_w);
  } else if (MsgBox(Products.company() + ".DAT dosyasındaki kayıtları Excel'den yenilemek istiyormusunuz?"_w,
                    MsgButtons::YesNo, MsgIcon::Question, "EXCEL'den Import"_w) == MsgAnswer::Yes) {
    ImportProductsFromExcel();
  }
  bilKod.SetFocus();
}

void frmKalvor::ImportProductsFromExcel() {
  const std::string company = Products.company();
  // The warning about data loss and the kept 952KLVR copies is shown only when the file holds at
  // least one record; an empty file is replaced without asking.
  if (Products.recount() >= 1) {
    Beep();
    const std::string text =
        "Microsoft Excel'den alınacak kayıtlar "_w + company +
        ".DAT dosyasına kayıtlanacak; kayıt formatının yanlış olması durumunda, hatalı kayıt yapılmış olacak. "
        "(Doğru kayıt formatı EXCEL'e aktar komutuyla elde edilen EXCEL dosyasının sütun, sayı-yazı formatıdır.) "
        "EXCEL dosyasında bu programla ilgili, uyumsuz ve hatalı format kullanılması durumunda, program doğru "
        "çalışmayabilir ve data kaybı olur.\r\rKALVOR 952 programı data dosyasının yenilemeden önceki halinin "
        "kopyesini '952KLVR.DAT' ve indeks dosyasının yenilemeden önceki kopyesini '952KLVR.ABC' olarak "
        "kaydedecek. Bu dosyaların adını "_w +
        company + ".DAT ve " + company +
        ".ABC olarak değiştirirseniz, dosyaları kurtarmış olursunuz; veya Excel dosyasından yüklenen yeni dosyayı "
        "ve onun otomatik oluşturulan indeks dosyasını kullanabilirsiniz.\r\rExcel'den yükleme işlemine devam "
        "etmek istiyormusunuz?"_w;
    if (MsgBox(text, MsgButtons::YesNo, MsgIcon::Question,
               "! DİKKAT ! EXCEL'den alınan kayıt "_w + company + " data dosyasını değiştirecek..."_w) != MsgAnswer::Yes)
      return;
  }

  // The workbook is read and checked whole before any file is touched.
  BusyPointer busy(*this);
  const std::string title = Caption;  // back when the files are left as they were
  sheet::ImportTitles titles(*this);
  // Any layout or reader problem is told with the normal pointer restored, before a file is
  // touched.
  const ProductWorkbook book = readProductWorkbook(titles);
  if (book.problem != sheet::ImportProblem::None) {
    busy.restore();
    sheet::tellImportProblem(*this, book.problem, kTransferWorkbook, book.readerPlaces);
    return;
  }
  // The records go through Products.replace with the index rule applied; done.job.replaced tells
  // whether the live files now hold them.
  const ProductFile::Replaced done = Products.replace(
      [&book](const std::string& name) { return importProductRecords(name, book.records); },
      ProductFile::IndexRule::Apply);
  busy.restore();
  if (!done.job.replaced) Caption = title;
  // A failed reopen is checked before a failed write, because the form then leaves the company
  // whatever the job reported.
  if (done.reopenFailure) {
    LeaveCompany(*this, *done.reopenFailure);
    return;
  }
  // A failed replacement is reported, and the record shown before the import is shown again.
  if (!done.job.replaced) {
    tellFileError(*this, *done.job.failure);
    ShowRecord();
    return;
  }
  // book.cut means the workbook had more rows than a product file holds, so only the first 32767
  // were loaded.
  if (book.cut)
    MsgBox("'KLVR952.XLS' dosyasında bir data dosyasının alabileceğinden fazla satır var; ilk 32767 satır "
           "yüklendi."_w,
           MsgButtons::Ok, MsgIcon::Exclamation, "EXCEL'den Import"_w);
  // The last record becomes the shown one; with no records the fields are cleared and the caption
  // goes back to the program title.
  RecordShown = Products.count();
  if (Products.count() >= 1) {
    ShowRecord();
  } else {
    ClearRecordFields();
    NoRecordShown = true;
    Caption = " " KV_PROGRAM_TITLE "  BETA"_w;
  }
}

}  // namespace kv
