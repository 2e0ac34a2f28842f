// The message a failed file gives the user: the file's name, what failed and why.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>

#include "base/text.h"
#include "files/file_error_message.h"
#include "records/product_file.h"
#include "support/company.h"

namespace kv {
namespace {

// A save of a company whose folder was renamed away while the company was open: what it throws, told while
// the folder is gone. Sets `folder` to the folder's name (UTF-8).
std::pair<FileError, UserMessage> aSaveWithTheFolderRenamedAway(std::string& folder) {
  namespace fs = std::filesystem;
  const testing::TempFolder temp;
  folder = temp.path().string();
  testing::Company().addAll({{"A", "Elma"}});
  ProductFile products;
  products.open("KLVR952");
  ProductRecord r = products.read(1);
  r.Name = "Yeni";
  const fs::path away = folder + "-away";
  fs::rename(temp.path(), away);
  std::pair<FileError, UserMessage> told{FileError(FileError::Kind::Io, FileOp::NotOpen, ""), {}};
  try {
    products.write(1, r);
    ADD_FAILURE() << "the save went through";
  } catch (const FileError& e) {
    told = {e, fileErrorMessage(e)};
  }
  fs::rename(away, temp.path());
  return told;
}

TEST(FileErrorMessage, NamesTheFileWhatFailedAndWhy) {
  using K = FileError::Kind;
  struct Case {
    FileOp op;
    K kind;
    int error;
    const char* name;  // UTF-8
    const char* text;  // UTF-8; "{folder}" stands for the working folder
    // The error is the one a save throws whose company's folder was renamed away while the company was open.
    bool folderGone = false;
    const char* other = "";  // the other spelling (TwoSpellings), the owner (OtherUsersFile)
  };
  const Case cases[] = {
      {FileOp::Write, K::Io, ENOSPC, "KLVR952.ABC", "\"KLVR952.ABC\" dosyasına yazılamadı!...  (Disk dolu)"},
      {FileOp::Open, K::Io, EACCES, "ÇAĞ.DAT", "\"ÇAĞ.DAT\" dosyası açılamadı!...  (Erişim izni yok)"},
      {FileOp::Read, K::Io, EIO, "A.REC", "\"A.REC\" dosyası okunamadı!...  (Okuma/yazma hatası)"},
      {FileOp::Flush, K::Io, EROFS, "A.DAT", "\"A.DAT\" dosyası diske aktarılamadı!...  (Salt okunur disk)"},
      {FileOp::Delete, K::NotFound, 0, "A.KDM", "\"A.KDM\" dosyası silinemedi!...  (Bulunamadı)"},
      {FileOp::Rename, K::InUse, 0, "A.DAT",
       "\"A.DAT\" dosyasının adı değiştirilemedi!...  (Program tarafından kullanılıyor)"},
      {FileOp::Copy, K::Io, EMLINK, "952KLVR.DAT", "\"952KLVR.DAT\" dosyası kopyalanamadı!...  (Çok fazla bağlantı)"},
      {FileOp::NotOpen, K::BadFileNumber, 0, "A.LST", "\"A.LST\" dosyası açık değil!..."},
      {FileOp::Write, K::BadFileNumber, 0, "", "Dosyaya yazılamadı!...  (Geçersiz dosya numarası)"},
      {FileOp::Read, K::Io, 0, "", "Dosya okunamadı!..."},
      {FileOp::Open, K::LockUnusable, ELOOP, "KLVR952.~LCK",
       "Şirketin kilit dosyası \"KLVR952.~LCK\" kullanılamıyor!...  (Bir bağlantı)\r\rŞirket hiçbir programda açık "
       "değilken bu dosyayı silin veya şirketi kullanan herkesin okuyup yazabileceği bir dosya yapın..."},
      {FileOp::Open, K::LockNotMade, EACCES, "KLVR952.~LCK",
       "Şirketin kilit dosyası \"KLVR952.~LCK\" oluşturulamadı!...  (Erişim izni yok)\r\rŞirketin klasörüne "
       "yazılamıyor: klasöre yazma izni alın veya şirketi yazabildiğiniz bir klasörde açın..."},
      {FileOp::Open, K::LockNotMade, EDQUOT, "KLVR952.~LCK",
       "Şirketin kilit dosyası \"KLVR952.~LCK\" oluşturulamadı!...  (Disk kotası dolu)\r\rDiskte yer açın ve "
       "şirketi yeniden seçin..."},
      {FileOp::Open, K::LockNotMade, EIO, "KLVR952.~LCK",
       "Şirketin kilit dosyası \"KLVR952.~LCK\" oluşturulamadı!...  (Okuma/yazma hatası)\r\rDiski denetleyin ve "
       "şirketi yeniden seçin..."},
      {FileOp::Open, K::TwoSpellings, 0, "KLVR952.ABC",
       "\"KLVR952.ABC\" ve \"klvr952.abc\" aynı dosyanın iki ayrı kopyası!...\r\rWindows'ta bu iki ad tek bir "
       "dosyadır. Hangisi şirketin dosyasıysa onu bırakın, ötekini klasörden silin veya başka bir yere taşıyın; "
       "şirket ancak o zaman açılır...",
       false, "klvr952.abc"},
      {FileOp::Open, K::OtherUsersFile, EACCES, "KLVR952.DAT",
       "\"KLVR952.DAT\" dosyası açılamadı!...  (Erişim izni yok)\r\rDosya \"ali\" kullanıcısının ve grubun bu "
       "dosyaya yazma izni yok. \"ali\" şirketi bir kez açınca program şirketin dosyalarına grubun yazma iznini "
       "verir; ya da dosyalara grup için yazma izni verilmeli (chmod g+w)...",
       false, "ali"},
      // A save finds no lock file where the folder was: the folder is what is missing.
      {FileOp::Lock, K::LockLost, ENOENT, "KLVR952.~LCK", "\"{folder}\" klasörü bulunamadı!...", true},
  };
  for (const Case& c : cases) {
    std::string folder;
    FileError error(c.kind, c.op, w(c.name), c.error, {}, c.kind == K::TwoSpellings ? w(c.other) : "",
                    c.kind == K::OtherUsersFile ? w(c.other) : "");
    UserMessage m;
    if (c.folderGone) {
      std::tie(error, m) = aSaveWithTheFolderRenamedAway(folder);
      EXPECT_EQ(error.fileName(), c.name);
      EXPECT_EQ(error.systemError(), c.error);
    } else {
      m = fileErrorMessage(error);
    }
    std::string text = c.text;
    if (const auto at = text.find("{folder}"); at != std::string::npos) text.replace(at, 8, folder);
    EXPECT_EQ(toUtf8(m.text), text);
    EXPECT_EQ(m.title, "! DOSYA HATASI !");
  }
  // Every reason that the file calls give on Linux, a damaged or removed disk's, an encrypted folder's, a FUSE
  // driver's and a file server's too, has words of its own; any other is told by its kind: none by its number.
  const std::string other = systemErrorReason(4095);
  for (const int e : {EEXIST, ENOENT, ENOTDIR, EISDIR, ELOOP, ENAMETOOLONG, EMLINK, EXDEV, EBUSY, ETXTBSY, EINTR,
                      EAGAIN, ENOLCK, EDQUOT, EFBIG, ENOSPC, EROFS, EIO, EACCES, EPERM, EBADF, EINVAL, ENOTEMPTY,
                      ESTALE, ENXIO, ENODEV, EOVERFLOW, ENOMEM, EMFILE, ENFILE, EOPNOTSUPP, ETIMEDOUT, ENOTCONN,
                      ECONNABORTED, ECONNRESET, ECONNREFUSED, EHOSTDOWN, EHOSTUNREACH, ENETDOWN, ENETUNREACH,
                      EREMOTEIO, EUCLEAN, EBADMSG, ENODATA, EILSEQ, ENOMEDIUM, EMEDIUMTYPE, ENOLINK, EBADE,
                      ETOOMANYREFS, ENOSYS, ESPIPE, ECANCELED, EFAULT, ENOBUFS, EDEADLK, ENOKEY, EKEYEXPIRED,
                      EKEYREVOKED, EKEYREJECTED, ENOPKG, ETIME, ENETRESET, ENONET, EPIPE, ESHUTDOWN, ECOMM, EPROTO,
                      EPROTONOSUPPORT, EREMCHG, EREMOTE, 521, 524}) {
    EXPECT_EQ(systemErrorReason(e).find("Sistem hatası"_w), std::string::npos) << e;
    EXPECT_NE(systemErrorReason(e), other) << e;
  }
  int toldByNumber = 0;
  for (int e = 1; e <= 4095; ++e) toldByNumber += systemErrorReason(e).find_first_of("0123456789") != std::string::npos;
  EXPECT_EQ(toldByNumber, 0);
}

// Each backup once, however many commands of the event could not renew it.
TEST(FileErrorMessage, NamesTheBackupsNotRenewed) {
  const auto notRenewed = [](const char* name) { return FileError(FileError::Kind::Io, FileOp::Rename, name, EPERM); };
  const UserMessage one = backupsNotRenewedMessage({notRenewed("952KLVR.DVZ"), notRenewed("952KLVR.DVZ")});
  EXPECT_EQ(toUtf8(one.text), "\"952KLVR.DVZ\" yedek dosyası yenilenemedi!...  (Erişim izni yok)\r\rİşlem tamamlandı; "
                              "dosyaların önceki hali bu yedekte saklanmadı...");
  EXPECT_EQ(toUtf8(one.title), "! DİKKAT !");
  EXPECT_EQ(toUtf8(backupsNotRenewedMessage({notRenewed("952KLVR.DAT"), notRenewed("952KLVR.ABC")}).text),
            "\"952KLVR.DAT\", \"952KLVR.ABC\" yedek dosyaları yenilenemedi!...  (Erişim izni yok)\r\rİşlem "
            "tamamlandı; dosyaların önceki hali bu yedeklerde saklanmadı...");
}

// A company left for its next opening is told as what every next opening does, another program's too, which
// cannot know what this program knew: no box promises to tell whether the command was made.
TEST(FileErrorMessage, ACompanyLeftForItsNextOpeningIsToldAsAnyOpeningWillKeepIt) {
  for (const LeftAs left : {LeftAs::Completed, LeftAs::PutBack, LeftAs::EitherOrKept, LeftAs::EitherOrPutBack})
    EXPECT_EQ(toUtf8(leftUnfinishedMessage("KLVR952", left).text).find("bildirilecek"), std::string::npos);
}

TEST(FileErrorMessage, IsToldWithABeepAndTheExclamationIcon) {
  testing::RecordingSink sink;
  tellFileError(sink, FileError(FileError::Kind::Io, FileOp::Write, "A.DAT", ENOSPC));
  EXPECT_EQ(sink.beeps, 1);
  ASSERT_EQ(sink.shown.size(), 1u);
  EXPECT_EQ(sink.shown[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(sink.shown[0].buttons, MsgButtons::Ok);
  EXPECT_EQ(sink.shown[0].text, "\"A.DAT\" dosyasına yazılamadı!...  (Disk dolu)");
}

}  // namespace
}  // namespace kv
