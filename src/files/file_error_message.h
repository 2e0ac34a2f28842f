// How a file that failed is told to the user: one message, in the program's words, for every window.
#pragma once

#include <string>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "base/messages.h"
#include "files/command_recovery.h"
#include "files/company_lock.h"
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

// A folder that is not there (Windows-1254): "/home/usta/KALVOR952" klasörü bulunamadı!...
std::string missingFolderText(const std::filesystem::path& folder);

// The system's reason for a failed call (an errno value) as the file messages give it, e.g. "Erişim izni yok"
// (Windows-1254); empty for 0.
std::string systemErrorReason(int systemError);

// Title "! DİKKAT !": the backups a command could not renew (takeBackupsNotRenewed), named once each, e.g.
//   "952KLVR.DAT" yedek dosyası yenilenemedi!...  (Erişim izni yok)
//
//   İşlem tamamlandı; dosyaların önceki hali bu yedekte saklanmadı...
UserMessage backupsNotRenewedMessage(const std::vector<FileError>& notRenewed);

// What any next opening of a company left for it (leaveUnfinished) will make of its files, in this program or
// another: title "! DİKKAT !", e.g.
//   "KLVR952" şirketinin son işlemi tamamlanamadı!...
//
//   İşlem, şirket yeniden açıldığında tamamlanacak; o zamana kadar şirketin dosyaları kullanılmayacak...
UserMessage leftUnfinishedMessage(std::string_view company, LeftAs left);

// What the company's opening found of a command that an interruption cut short, told once: nothing where
// nothing was; a side file that could not be applied as fileErrorMessage tells it. Title "! DİKKAT !".
std::optional<UserMessage> interruptedCommandMessage(const InterruptedCommand& found);

// Title "! DİKKAT !": the company is opened on a disk that keeps no locks (goesWithoutLocks), e.g.
//   "KLVR952" şirketinin bulunduğu disk dosya kilidi vermiyor!...
UserMessage withoutLocksMessage(std::string_view company);

// Beeps, then shows fileErrorMessage with the exclamation icon and an OK button.
void tellFileError(MessageSink& sink, const FileError& error);

}  // namespace kv
