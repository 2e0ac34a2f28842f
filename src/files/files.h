// The file layer: everything the program does with files goes through here. This header is its front, and
// brings the layer's everyday parts together, so that a part of the program includes it alone:
//
//   open_files.h      the file numbers and their records, on the images that the open files share
//   folder_files.h    whole files by name: whether one is there, deletion, renames, copies, listings
//   backups_notice.h  the backups "952KLVR.*" that commands could not renew, to be told once
//   file_faults.h     the faults of the tests: a disk that fails where a test says
//   file_error.h      how a failure is told: what the layer was doing, on which file, and why
//   working_folder.h  the folder of the company files, and the modes of the files made in it
//
// Names are the program's own texts (Windows-1254) of files in the working folder. They are stored on disk in
// UTF-8 and matched without regard to letter case as Windows matches them, so a folder copied from Windows
// works as it is; each file is opened by the spelling the folder lists.
#pragma once

#include "files/backups_notice.h"
#include "files/file_error.h"
#include "files/file_faults.h"
#include "files/folder_files.h"
#include "files/open_files.h"
#include "files/working_folder.h"
