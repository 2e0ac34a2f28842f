// How a file that failed is told to the user: one message, in the program's words, for every window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/messages.h"
#include "files/file_error.h"

namespace kv {

// Title "! DOSYA HATASI !"; the text names the file, what failed and why (Windows-1254), e.g.
//   "KLVR952.ABC" dosyasına yazılamadı!...  (Disk dolu)
// A file that is not there because the working folder is gone (renamed or removed meanwhile) names the folder:
//   "/home/usta/KALVOR952" klasörü bulunamadı!...
UserMessage fileErrorMessage(const FileError& error);

// fileErrorMessage after a window's own text of what failed, when a file was the cause, a blank line between:
//   Kademe işlemleri esnasında hata oluştu...
//
//   "KLVR952.KDM" dosyasına yazılamadı!...  (Disk dolu)
UserMessage fileErrorMessageAfter(std::string_view failure, const FileError& cause);

// The system's reason for a failed call (an errno value) as the file messages give it, e.g. "Erişim izni yok"
// (Windows-1254); empty for 0.
std::string systemErrorReason(int systemError);

// Title "! DİKKAT !": the backups a command could not renew (takeBackupsNotRenewed), named once each, e.g.
//   "952KLVR.DAT" yedek dosyası yenilenemedi!...  (Erişim izni yok)
//
//   İşlem tamamlandı; dosyaların önceki hali bu yedekte saklanmadı...
UserMessage backupsNotRenewedMessage(const std::vector<FileError>& notRenewed);

// Title "! DİKKAT !": the company is opened on a disk that keeps no locks (goesWithoutLocks), e.g.
//   "KLVR952" şirketinin bulunduğu disk dosya kilidi vermiyor!...
UserMessage withoutLocksMessage(std::string_view company);

// Beeps, then shows fileErrorMessage with the exclamation icon and an OK button.
void tellFileError(MessageSink& sink, const FileError& error);

}  // namespace kv
