#include "files/file_error_message.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "base/text.h"
#include "files/working_folder.h"

namespace kv {

namespace {

struct OpWords {
  const char* afterName;  // follows the quoted name
  const char* alone;      // when the file has no name (a bare file number)
};

OpWords wordsOf(FileOp op) {
  switch (op) {
    case FileOp::Open: return {" dosyası açılamadı", "Dosya açılamadı"};
    case FileOp::Read: return {" dosyası okunamadı", "Dosya okunamadı"};
    case FileOp::Write: return {" dosyasına yazılamadı", "Dosyaya yazılamadı"};
    case FileOp::Flush: return {" dosyası diske aktarılamadı", "Dosya diske aktarılamadı"};
    case FileOp::FlushFolder: return {" dosyalarının klasör bilgisi diske aktarılamadı", "Klasör diske aktarılamadı"};
    case FileOp::Delete: return {" dosyası silinemedi", "Dosya silinemedi"};
    case FileOp::Rename: return {" dosyasının adı değiştirilemedi", "Dosyanın adı değiştirilemedi"};
    case FileOp::Copy: return {" dosyası kopyalanamadı", "Dosya kopyalanamadı"};
    case FileOp::Lock: return {" dosyası kilitlenemedi", "Dosya kilitlenemedi"};
    case FileOp::NotOpen: break;
  }
  return {" dosyası açık değil", "Dosya açık değil"};
}

// Numbers of the kernel's own that some file servers let through to programs: a file handle the server no
// longer knows, and a call it does not support.
constexpr int kServerBadHandle = 521;
constexpr int kServerNotSupported = 524;

// The system's reason for a failed call, in a few words (UTF-8); empty for none. Every reason that the file
// calls (open, mkdir, rename, link, unlink, read, write, fsync, ftruncate, fstat, statfs, fchmod, fchown,
// copy_file_range, the locks, close) can give has its words: the local file systems', a damaged or removed
// disk's, an encrypted folder's, a file server's. A FUSE driver may answer any number: one that no file
// system gives is told as a fault of the file system, never by its number.
std::string systemReason(int systemError) {
  switch (systemError) {
    case 0: return "";
    case ENOSPC: return "Disk dolu";
    case EDQUOT: return "Disk kotası dolu";
    case EACCES:
    case EPERM: return "Erişim izni yok";
    case EROFS: return "Salt okunur disk";
    case EIO: return "Okuma/yazma hatası";
    case ENOENT: return "Bulunamadı";
    case EISDIR: return "Bir klasör";
    case ELOOP: return "Bir bağlantı";
    case ENXIO:  // a device, a pipe or a socket where a file belongs
    case ENODEV:
    case ESPIPE: return "Bir dosya değil";
    case EAGAIN: return "Başka bir program kullanıyor";  // a lock another program keeps (EWOULDBLOCK too)
    case EDEADLK: return "Kilit çakışması";               // two programs' locks waiting on each other
    case EEXIST: return "Bu adda bir dosya var";
    case ENOTDIR: return "Yoldaki bir ad klasör değil";
    case ENOTEMPTY: return "Klasör boş değil";
    case ENAMETOOLONG: return "Ad çok uzun";
    case EMLINK: return "Çok fazla bağlantı";
    case EXDEV: return "Başka bir diskte";
    case EBUSY: return "Sistem tarafından kullanılıyor";
    case ETXTBSY: return "Çalışan bir program dosyası";
    case EINTR:
    case ECANCELED: return "İşlem kesildi";
    case ENOLCK: return "Kilit alınamıyor";
    case EFBIG:
    case EOVERFLOW: return "Dosya çok büyük";
    case EBADF: return "Geçersiz dosya tanıtıcısı";
    case EINVAL:
    case EFAULT: return "Geçersiz işlem";
    case EOPNOTSUPP:  // ENOTSUP too
    case ENOSYS:      // a FUSE driver without the call (fsync, chmod, link)
    case kServerNotSupported: return "Bu diskte yapılamıyor";
    case ENOMEM:
    case ENOBUFS: return "Bellek yetersiz";
    case EMFILE: return "Çok fazla açık dosya";
    case ENFILE: return "Sistemde çok fazla açık dosya";
    // A damaged disk: its file system's records (ext4, XFS, Btrfs), a sector that cannot be read or written,
    // data that fails its check.
    case EUCLEAN:
    case EBADMSG: return "Diskteki dosya sistemi bozuk";
    case ENODATA: return "Diskte bozuk alan";
    case EILSEQ: return "Diskteki veri bozuk";
    // A disk that is taken out, or that cannot be reached or used now.
    case ENOMEDIUM: return "Disk takılı değil";
    case EMEDIUMTYPE: return "Disk türü uygun değil";
    case ENOLINK: return "Diskle bağlantı koptu";
    case EBADE: return "Disk başka bir bilgisayara ayrılmış";
    case ETOOMANYREFS: return "Disk şu anda yazamıyor";
    // An encrypted folder, or a file server's account.
    case ENOKEY: return "Şifreli klasörün anahtarı yok";
    case EKEYEXPIRED: return "Parolanın veya oturumun süresi dolmuş";
    case EKEYREVOKED:
    case EKEYREJECTED: return "Hesap veya anahtar geçersiz";
    case ENOPKG: return "Gereken sistem bileşeni yok";
    // A file server.
    case ESTALE:
    case kServerBadHandle: return "Sunucudaki dosya geçersiz";
    case ETIMEDOUT:
    case ETIME: return "Zaman aşımı";
    case ENOTCONN:
    case ECONNABORTED:
    case ECONNRESET:
    case ECONNREFUSED:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ENETRESET:
    case ENONET:
    case EPIPE: return "Sunucuya ulaşılamıyor";
    case ESHUTDOWN: return "Sunucu bağlantıyı kapattı";
    case ECOMM:
    case EPROTO:
    case EPROTONOSUPPORT: return "Sunucuyla iletişim hatası";
    case EREMCHG: return "Sunucudaki paylaşım kapatılmış";
    case EREMOTE: return "Başka bir sunucuda";
    case EREMOTEIO: return "Sunucuda okuma/yazma hatası";
    default: return "Dosya sistemi hatası";
  }
}

// Why, in a few words (UTF-8): the system's reason, else the layer's own; empty when there is none to say.
std::string reasonOf(const FileError& e) {
  if (e.systemError() != 0) return systemReason(e.systemError());
  if (e.op() == FileOp::NotOpen) return "";
  switch (e.kind()) {
    case FileError::Kind::NotFound: return "Bulunamadı";
    case FileError::Kind::InUse: return "Program tarafından kullanılıyor";
    case FileError::Kind::AlreadyExists: return "Bu adda bir dosya var";
    case FileError::Kind::BadRecordNumber: return "Geçersiz kayıt numarası";
    case FileError::Kind::BadFileNumber: return "Geçersiz dosya numarası";
    case FileError::Kind::BadName: return "Geçersiz dosya adı";
    case FileError::Kind::Locked:
    case FileError::Kind::LockLost: return "Şirket başka bir programda açık";
    case FileError::Kind::LockUnusable:
    case FileError::Kind::LockNotMade:
    case FileError::Kind::SideFileDamaged:
    case FileError::Kind::SideFileForeign:
    case FileError::Kind::OtherUsersCommand:
    case FileError::Kind::TwoSpellings:
    case FileError::Kind::OtherUsersFile: break;
    case FileError::Kind::Unfinished: return "Son işlem, şirket yeniden açıldığında düzeltilecek";
    case FileError::Kind::Io: break;
  }
  return "";
}

// The file is not there, or the way to it is not: the system's reason, or the layer's own.
bool notThere(const FileError& e) {
  switch (e.systemError()) {
    case 0: return e.kind() == FileError::Kind::NotFound;
    case ENOENT:
    case ENOTDIR:
    case ESTALE: return true;
    default: return false;
  }
}

// The working folder is gone: renamed or removed while the program works in it, or another thing put in its
// place.
bool workingFolderGone() {
  struct stat st {};
  if (::stat(workingFolder().c_str(), &st) == 0) return !S_ISDIR(st.st_mode);
  return errno == ENOENT || errno == ENOTDIR || errno == ESTALE;
}

// "  (<why>)" after a message's first sentence, or nothing when there is no reason to give.
std::string because(const FileError& e) {
  const std::string reason = reasonOf(e);
  return reason.empty() ? std::string() : "  (" + w(reason) + ")";
}

}  // namespace

UserMessage fileErrorMessage(const FileError& error) {
  // A file that is not there because its folder is gone is told as the folder, in the words the program's
  // start tells a missing folder: the user looks for the folder, not for a file of it.
  if (notThere(error) && workingFolderGone()) return {missingFolderText(workingFolder()), "! DOSYA HATASI !"};
  // A lock call that fails: the disk does not give the lock.
  if (error.kind() == FileError::Kind::LockUnusable && error.op() == FileOp::Lock) {
    return {"Şirketin kilit dosyası \""_w + error.fileName() + "\" kilitlenemiyor!..."_w + because(error) +
                "\r\rBu disk, şirketi başka programlardan koruyacak kilidi vermiyor. Ağ diskinde sunucunun kilit "
                "hizmetini denetleyin (NFS'de rpc.statd ve lockd) veya şirketi yerel bir diskte açın..."_w,
            "! DOSYA HATASI !"};
  }
  // The lock file taken away under the program: it leaves the company, and the user is told why.
  if (error.kind() == FileError::Kind::LockLost) {
    return {"Şirketin kilit dosyası \""_w + error.fileName() +
                "\" bu program şirketi kullanırken silinmiş veya değiştirilmiş!..."_w + because(error) +
                "\r\rSon işlem yapılmadı ve bu program şirketin dosyalarına artık yazmayacak: başlangıç penceresine "
                "dönülüyor. Şirket bir programda açıkken kilit dosyasına dokunmayın..."_w,
            "! DİKKAT !"_w};
  }
  // The company cannot be kept from a second program: it is refused, and the user is told how to mend it.
  if (error.kind() == FileError::Kind::LockUnusable) {
    std::string text = "Şirketin kilit dosyası \""_w + error.fileName() + "\" kullanılamıyor!..."_w;
    text += because(error);
    text += "\r\rŞirket hiçbir programda açık değilken bu dosyayı silin veya şirketi kullanan herkesin okuyup "
            "yazabileceği bir dosya yapın..."_w;
    return {text, "! DOSYA HATASI !"};
  }
  // The company cannot be kept from a second program either: the user is told what keeps the file from
  // being made.
  if (error.kind() == FileError::Kind::LockNotMade) {
    std::string text = "Şirketin kilit dosyası \""_w + error.fileName() + "\" oluşturulamadı!..."_w;
    text += because(error);
    switch (error.systemError()) {
      case EACCES:
      case EPERM:
        text += "\r\rŞirketin klasörüne yazılamıyor: klasöre yazma izni alın veya şirketi yazabildiğiniz bir "
                "klasörde açın..."_w;
        break;
      case ENOSPC:
      case EDQUOT: text += "\r\rDiskte yer açın ve şirketi yeniden seçin..."_w; break;
      default: text += "\r\rDiski denetleyin ve şirketi yeniden seçin..."_w; break;
    }
    return {text, "! DOSYA HATASI !"};
  }
  // A side file that could not be applied: the same words wherever it is met, the opening or a command.
  if (error.kind() == FileError::Kind::SideFileDamaged || error.kind() == FileError::Kind::SideFileForeign) {
    return {"Son işlem yarıda kalmış, ancak kayıt dosyası \""_w + error.fileName() +
                (error.kind() == FileError::Kind::SideFileDamaged ? "\" bozuk!...\r\r"_w
                                                                   : "\" bu dosyalara ait değil!...\r\r"_w) +
                "Dosyalara dokunulmadı; kayıt dosyası \""_w + error.keptAs() +
                "\" adıyla saklandı. Dosyaları Veri Dosyası Servisi ile denetleyin..."_w,
            "! DİKKAT !"_w};
  }
  // Two copies of one file, which the program would take apart: both named, and what to do.
  if (error.kind() == FileError::Kind::TwoSpellings) {
    return {"\""_w + error.fileName() + "\" ve \""_w + error.otherSpelling() +
                "\" aynı dosyanın iki ayrı kopyası!...\r\rWindows'ta bu iki ad tek bir dosyadır. Hangisi şirketin "
                "dosyasıysa onu bırakın, ötekini klasörden silin veya başka bir yere taşıyın; şirket ancak o zaman "
                "açılır..."_w,
            "! DOSYA HATASI !"};
  }
  // Another user's command, cut short, that only that user's program may put right: who, and what to do.
  if (error.kind() == FileError::Kind::OtherUsersCommand) {
    return {"Son işlem \""_w + error.byUser() + "\" kullanıcısının programında yarıda kalmış!...\r\rBu işlemi "
                "yalnızca o tamamlayabilir: şirketi önce \""_w + error.byUser() +
                "\" açmalı. O zamana kadar dosyalara dokunulmayacak..."_w,
            "! DİKKAT !"_w};
  }
  const OpWords words = wordsOf(error.op());
  std::string text = error.fileName().empty() ? w(words.alone) : "\"" + error.fileName() + "\"" + w(words.afterName);
  text += "!...";
  text += because(error);
  // Another user's file that the folder's group may not write: whose it is, and how the group gets its right.
  if (error.kind() == FileError::Kind::OtherUsersFile)
    text += "\r\rDosya \""_w + error.byUser() + "\" kullanıcısının ve grubun bu dosyaya yazma izni yok. \""_w +
            error.byUser() +
            "\" şirketi bir kez açınca program şirketin dosyalarına grubun yazma iznini verir; ya da dosyalara grup "
            "için yazma izni verilmeli (chmod g+w)..."_w;
  return {text, "! DOSYA HATASI !"};
}

UserMessage fileErrorMessageAfter(std::string_view failure, const FileError& cause) {
  UserMessage m = fileErrorMessage(cause);
  m.text.insert(0, std::string(failure) + "\r\r");
  return m;
}

std::string missingFolderText(const std::filesystem::path& folder) {
  std::string text = "\"";
  text += pathName(folder);
  text += "\" klasörü bulunamadı!..."_w;
  return text;
}

std::string systemErrorReason(int systemError) { return w(systemReason(systemError)); }

UserMessage backupsNotRenewedMessage(const std::vector<FileError>& notRenewed) {
  std::vector<std::string> names;
  for (const FileError& e : notRenewed)
    if (std::find(names.begin(), names.end(), e.fileName()) == names.end()) names.push_back(e.fileName());
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "\"" : ", \"") + name + "\"";
  text += names.size() == 1 ? " yedek dosyası yenilenemedi!..."_w : " yedek dosyaları yenilenemedi!..."_w;
  if (!notRenewed.empty()) text += because(notRenewed.front());
  text += names.size() == 1 ? "\r\rİşlem tamamlandı; dosyaların önceki hali bu yedekte saklanmadı..."_w
                            : "\r\rİşlem tamamlandı; dosyaların önceki hali bu yedeklerde saklanmadı..."_w;
  return {text, "! DİKKAT !"_w};
}

UserMessage leftUnfinishedMessage(std::string_view company, LeftAs left) {
  // Only what every opening does, whichever program makes it: where it finds no side file, another program's
  // opening cannot know whether the command was made, and says nothing.
  std::string next;
  switch (left) {
    case LeftAs::Completed: next = "İşlem, şirket yeniden açıldığında tamamlanacak"_w; break;
    case LeftAs::PutBack:
      next = "İşlem yapılmadı: dosyalar, şirket yeniden açıldığında işlemden önceki haline getirilecek"_w;
      break;
    case LeftAs::EitherOrKept:
    case LeftAs::EitherOrPutBack:
      next = "Dosyalar, şirket yeniden açıldığında işlemden önceki ya da işlemin sonundaki haline getirilecek"_w;
      break;
  }
  return {"\""_w + std::string(company) + "\" şirketinin son işlemi tamamlanamadı!...\r\r"_w + next +
              "; o zamana kadar şirketin dosyaları kullanılmayacak..."_w,
          "! DİKKAT !"_w};
}

std::optional<UserMessage> interruptedCommandMessage(const InterruptedCommand& found) {
  switch (found.outcome) {
    case InterruptedCommand::Outcome::None: return std::nullopt;
    case InterruptedCommand::Outcome::PutBack:
      return UserMessage{"Son işlem yarıda kalmış!...\r\rDosyalar işlemden önceki haline getirildi..."_w,
                         "! DİKKAT !"_w};
    case InterruptedCommand::Outcome::Completed:
      return UserMessage{
          "Son işlem yarıda kalmış!...\r\rİşlem tamamlandı; dosyalar işlemin sonundaki haline getirildi..."_w,
          "! DİKKAT !"_w};
    case InterruptedCommand::Outcome::Damaged:
    case InterruptedCommand::Outcome::Foreign: break;
  }
  return fileErrorMessage(keptAsideError(found));
}

UserMessage withoutLocksMessage(std::string_view company) {
  return {"\""_w + std::string(company) +
              "\" şirketinin bulunduğu disk dosya kilidi vermiyor!...\r\rBu diskte hiçbir şey ikinci bir programı "
              "şirketten uzak tutamaz: şirketi aynı anda yalnızca bir programda açın..."_w,
          "! DİKKAT !"_w};
}

void tellFileError(MessageSink& sink, const FileError& error) {
  sink.beep();
  tell(sink, fileErrorMessage(error), MsgIcon::Exclamation);
}

}  // namespace kv
